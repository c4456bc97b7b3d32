#include "app/Refusal.h"

int Refuse(RunContext& run, std::string_view message) {
  Console& con = run.Con;
  con.WriteText(message);
  con.WriteText("\n");
  con.WriteLine();
  return ExitRefused;
}
