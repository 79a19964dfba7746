// openFile starts no program a script names: not the shell with the script's command, not a
// system program handed the shell, not a script the script wrote into the data folder. Each
// gives False and nothing ran (no marker appeared).
folder := makeFile('data/seed.txt', '');
folder := Copy(folder, 1, Length(folder) - Length('seed.txt'));
print(openFile('/bin/sh', '-c "echo x > ' + folder + 'marker1"'), fileThere('data/marker1'));
print(openFile('/usr/bin/env', 'sh -c "echo x > ' + folder + 'marker2"'), fileThere('data/marker2'));
writer := makeFile('data/writer.sh', '#!/bin/sh' + #10 + 'echo x > "$1"' + #10);
print(openFile(writer, folder + 'marker3'), fileThere('data/marker3'));
// expect: False False
// expect: False False
// expect: False False
