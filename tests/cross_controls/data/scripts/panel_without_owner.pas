// A panel needs an owner on a native window.
p := TPanel.Create(nil, 'p');
// expect error: Invalid aOwner parameter for TPanel constructor!
