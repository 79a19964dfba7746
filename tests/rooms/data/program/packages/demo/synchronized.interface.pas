self.Note('synchronized');
