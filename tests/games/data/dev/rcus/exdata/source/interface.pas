// The game data room's interface: the tests make its game data.
