self.Note(greeting('interface'));
