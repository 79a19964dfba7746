// The squares' colours after every synchronisation.
firPaint();
