// The view modes are numbered for scripts in their order.
begin
  print(vmNone, vmDeck, vmPlayer, vmList, vmCombinet);
end
// expect: 0 1 2 3 4
