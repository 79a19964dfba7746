// The array routines on a variable: each result is the length before the change; an index
// beyond the end inserts at the end and deletes the last element; text forms are compared.
a := [1, 2, 3];
print(arrayAdd(a, 4), Implodev(',', a));
a := [1, 2, 3];
print(arrayInsert(a, 10, 'x'), Implodev(',', a));
print(arrayInsert(a, 0, 0), Implodev(',', a));
arrayChange(a, 1, 'one');
print(Implodev(',', a));
a := [1, 2, 3];
print(arrayDelete(a, 7), Implodev(',', a));
print(arrayDelete(a, 0), Implodev(',', a));
e := [];
print(arrayDelete(e, 0), Length(e));
arrayClear(a);
print(Length(a));
print(arrayIndexOf([1, '1'], '1'), arrayIndexOf(['a'], 'A'), arrayValueExists([1.5, 2], '2'), arrayValueExists([], 1));
// expect: 3 1,2,3,4
// expect: 3 1,2,3,x
// expect: 4 0,1,2,3,x
// expect: 0,one,2,3,x
// expect: 3 1,2
// expect: 2 2
// expect: 0 0
// expect: 0
// expect: 0 -1 True False
