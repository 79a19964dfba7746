// His drop, until the serving instance has applied it: the column + 1 (0 for none).
self.addGlobalParam('drop', cpInt, 0, false);
self._drop.Visible := false;
