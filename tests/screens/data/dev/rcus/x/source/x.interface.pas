self.title := lang.x;
