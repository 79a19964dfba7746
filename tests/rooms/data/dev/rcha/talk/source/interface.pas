// The voice room's interface: its chat is built once the room runs (done.interface.pas),
// since the room's Done clears whatever the settings panel left.
self.FlexDirection := fdColumn;
