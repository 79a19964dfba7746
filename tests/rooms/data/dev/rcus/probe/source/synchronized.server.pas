// Half a second after a member's synchronisation the serving instance makes a change of its
// own (a timed function runs as one synchronisation of the room).
SetTimeout(procedure begin end, 500);
