#pragma once

#include <string>
#include <vector>

// Each subcommand takes its own arguments (after the subcommand's name) and returns the exit
// status: 0 done, 1 failed at run time, 2 wrong usage or input.
using Args = std::vector<std::string>;

int RunFrame(const Args& args);    // zbctl frame
int RunReport(const Args& args);   // zbctl report
int RunDecode(const Args& args);   // zbctl decode
int RunSim(const Args& args);      // zbctl sim
int RunMonitor(const Args& args);  // zbctl monitor
int RunSend(const Args& args);     // zbctl send
int RunPorts(const Args& args);    // zbctl ports
int RunReplay(const Args& args);   // zbctl replay
int RunCheck(const Args& args);    // zbctl check
