self.title := 'Own';
