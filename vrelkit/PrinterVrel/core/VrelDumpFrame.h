// What every dump and report line of the client layer has in common: the
// category tag, the printer column, the warning and error echo, the status
// line, and the five one-line reporters that the client-layer elements use.
//
//   lockVrelLog();
//   createVrelDumpLine(kLogDetail, kTagInDev, printer, "\t") << "Id: " << id;
//   flushVrelLogRecords();
//
// Threads: any thread. Each reporter and each status line is one section
// under the dump lock; a line and its echo are two sections, so lines of
// another thread may fall between them.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELDUMPFRAME_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELDUMPFRAME_H

#include <sstream>
#include <string>

// Category tags of the dump log, 8 characters each.
extern const char kTagIdent[];
extern const char kTagStatus[];
extern const char kTagDiscov[];
extern const char kTagInDev[];
extern const char kTagOutDev[];
extern const char kTagAlert[];
extern const char kTagJobQue[];
extern const char kTagInk[];
extern const char kTagPH[];
extern const char kTagMaint[];
// The echo prefixes, written in place of a tag: 33 and 31 characters.
extern const char kEchoWarning[];
extern const char kEchoError[];

// A new record of the dump log holding tag + printer column + indent; the
// caller holds the dump lock and writes the line's own text after it.
std::ostringstream& createVrelDumpLine(int level, const char* tag, const std::string& printer,
                                       const char* indent = nullptr);

// Severity 2: "(WARNING)" + 16 blanks + "(TL    )", severity 3: "(ERROR  )" +
// 14 blanks + "(TL    )", each followed by the printer column and the text, at
// that level; any other severity writes nothing. Takes the dump lock itself.
void echoVrelWarningOrError(const std::string& text, const std::string& printer, int severity);

// One level-1 line: the tag of category (0 "(Ident )", 1 "(InDev )",
// 2 "(OutDev)", 3 "(Ink   )", 4 "(Paper )", any other "(Core  )") + printer
// column + indent + label + " = " + value. Takes the dump lock itself.
void showStatusLineByCategory(const std::string& label, const std::string& value, const char* indent,
                              int category, const std::string& printer);

// "(Alert )" line at the severity, then its echo.
void showAlertItem(const std::string& text, const std::string& printer, int severity);
// "(Status)" line at level 0.
void showStatusItem(const std::string& text, const std::string& printer);
// "(JobQue)" line at level 3, then the error echo.
void showJobQueueItem(const std::string& text, const std::string& printer);
// "(InDev )" line at the severity, then its echo.
void showMediaInputItem(const std::string& text, const std::string& printer, int severity);
// "(OutDev)" line at level 0.
void showMediaOutputItem(const std::string& text, const std::string& printer);

#endif
