// The commands of emctool. Each takes the arguments that follow its name on
// the command line and returns the process exit code: 0 done, 1 failed,
// 2 wrong arguments (after printing the command's usage).

#pragma once

#include <string>
#include <vector>

namespace emc::tools {

// emctool init-practice DIR [--demo-claims N] [--seed S]
int InitPracticeCommand(const std::vector<std::string>& args);
extern const char kInitPracticeUsage[];

// emctool startup RECEIVER PRACTICE [...]
int StartupCommand(const std::vector<std::string>& args);
extern const char kStartupUsage[];

// emctool send-primary | send-secondary RECEIVER PRACTICE [...]
// emctool rebill RECEIVER PRACTICE --days N [--secondary] [...]
int SendPrimaryCommand(const std::vector<std::string>& args);
int SendSecondaryCommand(const std::vector<std::string>& args);
int RebillCommand(const std::vector<std::string>& args);
extern const char kSendPrimaryUsage[];
extern const char kSendSecondaryUsage[];
extern const char kRebillUsage[];

// emctool release-run RECEIVER PRACTICE [--yes] [--registry FILE]
int ReleaseRunCommand(const std::vector<std::string>& args);
extern const char kReleaseRunUsage[];

// emctool verify-report RECEIVER PRACTICE [--pdf FILE | --text FILE] [...]
// emctool_session.cpp
int ReceiveReportsCommand(const std::vector<std::string>& args);
extern const char kReceiveReportsUsage[];

int VerifyReportCommand(const std::vector<std::string>& args);
extern const char kVerifyReportUsage[];

// emctool check-837 FILE
int Check837Command(const std::vector<std::string>& args);
extern const char kCheck837Usage[];
// emctool ack-report RECEIVER PRACTICE FILE [--pdf OUT | --text OUT]
int AckReportCommand(const std::vector<std::string>& args);
extern const char kAckReportUsage[];

// emctool normalize IN OUT [--join]
int NormalizeCommand(const std::vector<std::string>& args);
extern const char kNormalizeUsage[];

// emctool file-reports RECEIVER PRACTICE FILE... [--yes] [...]
int FileReportsCommand(const std::vector<std::string>& args);
extern const char kFileReportsUsage[];

// emctool make-835 RECEIVER PRACTICE OUT [--registry FILE]
int Make835Command(const std::vector<std::string>& args);
extern const char kMake835Usage[];

// emctool import-835 RECEIVER PRACTICE FILE [--yes | --no-to-all]
int Import835Command(const std::vector<std::string>& args);
extern const char kImport835Usage[];

// emctool remittance RECEIVER PRACTICE [REMITTANCE [CS]] [--yes] [--nsf] [...]
int RemittanceCommand(const std::vector<std::string>& args);
extern const char kRemittanceUsage[];

}  // namespace emc::tools
