#include "app/Refusal.h"

int Refuse(Program& program, std::string_view message) {
  Console& con = program.Con;
  con.WriteText(message);
  con.WriteText("\n");
  con.WriteLine();
  return ExitRefused;
}
