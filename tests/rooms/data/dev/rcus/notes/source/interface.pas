// The notes room's interface: its window is built once the room runs (done.interface.pas).
self.FlexDirection := fdColumn;
