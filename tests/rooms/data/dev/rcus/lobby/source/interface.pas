// The lobby's interface: its window is built once the room runs (done.interface.pas), since
// the room's Done clears whatever the settings panel left. The room's choices are not here
// yet when this runs (the room reads them later, from whoever serves it): the topic is said
// once it is known (synchronized.interface.pas).
self.FlexDirection := fdColumn;
