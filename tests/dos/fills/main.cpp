// main.cpp - FILLS.COM: the fill cases (fill_cases.h) on the adapter it
// finds, in its highest mode; one line a case, "NAME: ok" or what was
// wrong, then "fills: N wrong"; exit code 0 when every case came out as
// written, 1 when one did not, 2 when graphics did not start.
#include "tests/dos/fills/fill_cases.h"
#include "graph/graph.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "programs/shared.h"

const UnitInitProc ProgramUnits[] = { GraphUnitInit, nullptr };

void ProgramBody()
{
    int16_t driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    if (GraphResult() != grOk) {
        WriteStdoutLine("fills: graphics did not start");
        Halt(2);
    }
    uint16_t wrong = 0;
    char line[FillMessageSize];
    for (uint16_t i = 0; i < FillCaseCount; i++) {
        if (RunFillCase(FillCases[i], line)) {
            line[0] = 0;
            AppendText(line, FillCases[i].Name);
            AppendText(line, ": ok");
        } else {
            wrong++;
        }
        WriteStdoutLine(line);
    }
    CloseGraph();
    line[0] = 0;
    AppendText(line, "fills: ");
    AppendInt(line, (int16_t)wrong);
    AppendText(line, " wrong");
    WriteStdoutLine(line);
    Halt(wrong == 0 ? 0 : 1);
}
