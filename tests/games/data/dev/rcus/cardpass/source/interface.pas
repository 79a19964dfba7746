// The card pass room's interface: the tests make its card data.
