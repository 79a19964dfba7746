dealCards;
