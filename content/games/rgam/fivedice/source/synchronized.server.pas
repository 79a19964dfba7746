// The active player's step, as his instance sent it: a roll request gets its faces here (the
// serving instance draws them), a stop or the third roll scores the hand.
fdServe();
