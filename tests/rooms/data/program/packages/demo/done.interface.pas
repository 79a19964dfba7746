self.Note('done interface');
