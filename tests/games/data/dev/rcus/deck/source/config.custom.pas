// The deck room's shared hand: an item of the deck the room's script made.
self.addGlobalParam('hand', cpExData, addCustomExData('deck'), false);
