// Vynd's process entry: hands the command line to the entry routine over the Qt desktop.
#include "app/Program.h"
#include "platform/qt/QtGuiPlatform.h"

int main(int argc, char** argv)
{
  QStringList parameters;
  for (int i = 1; i < argc; ++i)
    parameters << QString::fromLocal8Bit(argv[i]);
  return runProgram(parameters, [&argc, argv] { return createQtGuiPlatform(argc, argv); });
}
