// The deck room's game data, made by the room's own script and half-synchronised before its
// items exist; config.custom.pas adds its item when the room prepares its parameters.
addCustomExData(' Deck ').halfsynch;
