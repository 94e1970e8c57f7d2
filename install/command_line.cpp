#include "install/command_line.h"

#include "platform/base/path_text.h"

namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool StartsWithSwitch(std::wstring_view text, std::wstring_view name) {
  if (text.size() < name.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (AsciiUpper(text[i]) != name[i])
      return false;
  return true;
}

bool IsSwitch(std::wstring_view text, std::wstring_view name) {
  return text.size() == name.size() && StartsWithSwitch(text, name);
}

// The next argument, quotes dropped, taken off the front of rest; nothing when a quote is left open.
std::optional<std::wstring> NextArgument(std::wstring_view &rest) {
  std::wstring argument;
  bool quoted = false;
  std::size_t i = 0;
  for (; i < rest.size() && (quoted || !IsBlank(rest[i])); ++i) {
    if (rest[i] == L'"')
      quoted = !quoted;
    else
      argument += rest[i];
  }
  rest.remove_prefix(i);
  if (quoted)
    return std::nullopt;
  return argument;
}

void SetFolder(TCommandLine &line, std::wstring_view folder, std::wstring_view given) {
  if (line.gameFolder)
    line.error = L"The game folder is given twice: " + std::wstring(given);
  else if (folder.empty())
    line.error = L"No game folder follows " + std::wstring(given);
  else
    line.gameFolder = std::wstring(folder);
}

using enum TSwitchKind;
constexpr TSwitch kSwitches[] = {
    {L"/S", kVerySilent},
    {L"/VERYSILENT", kVerySilent},
    {L"/SILENT", kSilent},
    {L"/DIR=", kFolder},
    {L"/D=", kFolder},
    {L"/LOG", kLog},
    {L"/LOG=", kLogFile},
    {L"/?", kHelp},
    {L"/HELP", kHelp},
    {L"/SUPPRESSMSGBOXES", kSuppressMsgBoxes},
    {L"/CURRENTUSER", kCurrentUser},
    // Inno Setup's: no restart is ever needed, nothing asks before the install, no program is closed
    // or restarted, there are no icons, styles, groups, languages or password; NSIS's /NCRC: the
    // installer checks its files' digests whatever the line says. /ALLUSERS: the game folder's tree
    // decides whose rights write there.
    {L"/NORESTART", kIgnored},
    {L"/RESTARTEXITCODE=", kIgnored},
    {L"/SP-", kIgnored},
    {L"/NOCANCEL", kIgnored},
    {L"/CLOSEAPPLICATIONS", kIgnored},
    {L"/NOCLOSEAPPLICATIONS", kIgnored},
    {L"/FORCECLOSEAPPLICATIONS", kIgnored},
    {L"/NOFORCECLOSEAPPLICATIONS", kIgnored},
    {L"/LOGCLOSEAPPLICATIONS", kIgnored},
    {L"/RESTARTAPPLICATIONS", kIgnored},
    {L"/NORESTARTAPPLICATIONS", kIgnored},
    {L"/NOICONS", kIgnored},
    {L"/NOSTYLE", kIgnored},
    {L"/GROUP=", kIgnored},
    {L"/LANG=", kIgnored},
    {L"/PASSWORD=", kIgnored},
    {L"/NCRC", kIgnored},
    {L"/ALLUSERS", kIgnored},
    // Each would choose what is installed, or from where its settings come: the package goes whole.
    {L"/COMPONENTS=", kRefused},
    {L"/TASKS=", kRefused},
    {L"/MERGETASKS=", kRefused},
    {L"/TYPE=", kRefused},
    {L"/LOADINF=", kRefused},
};

// A switch written with "-", as many launchers write Inno Setup's, reads as with "/".
std::wstring WithSlash(std::wstring argument) {
  if (argument.starts_with(L'-'))
    argument[0] = L'/';
  return argument;
}

const TSwitch *SwitchOf(const std::wstring &argument) {
  for (const TSwitch &s : kSwitches)
    if (s.name.ends_with(L'=') ? StartsWithSwitch(argument, s.name) : IsSwitch(argument, s.name))
      return &s;
  return nullptr;
}

// modeOnly: past a switch that cannot be followed, only what decides whether a box may show and
// whether a log is asked for counts (its file is refused with the line).
void Apply(TCommandLine &line, const std::wstring &given, bool modeOnly) {
  const std::wstring argument = WithSlash(given);
  const TSwitch *known = SwitchOf(argument);
  if (modeOnly) {
    if (!known)
      return;
    if (known->kind == kLogFile) {
      line.log = true;
      if (line.logFile.empty())
        line.logFile = argument.substr(known->name.size());
      return;
    }
    if (known->kind != kVerySilent && known->kind != kSilent && known->kind != kSuppressMsgBoxes &&
        known->kind != kLog)
      return;
  }
  if (!known) {
    line.error = L"Unknown switch: " + given;
    return;
  }
  const std::wstring value = argument.substr(known->name.size());
  switch (known->kind) {
  case kVerySilent:
    line.mode = TWindowMode::kVerySilent;
    break;
  case kSilent:
    if (line.mode == TWindowMode::kInteractive) // the quieter of the two asked for wins
      line.mode = TWindowMode::kSilent;
    break;
  case kFolder: // quoted whole, as a launcher quotes an argument with spaces
    SetFolder(line, value, known->name);
    break;
  case kLog:
    line.log = true;
    break;
  case kLogFile:
    line.log = true;
    line.logFile = value;
    if (line.logFile.empty())
      line.error = L"No file follows /LOG=";
    break;
  case kHelp:
    line.showSwitches = true;
    break;
  case kSuppressMsgBoxes:
    line.suppressMessageBoxes = true;
    break;
  case kCurrentUser:
    line.currentUser = true;
    break;
  case kIgnored:
    line.ignored.push_back(given);
    break;
  case kRefused:
    line.error = L"Refused: " + given +
                 L" would choose what is installed; the installer installs its whole "
                 L"package, into the game folder alone";
    break;
  }
}
} // namespace

// A message box wraps long lines, and proportional type has no tab stops: short lines, no columns.
const std::wstring_view kSwitchesText = L"InstallZarnik [/S | /VERYSILENT | /SILENT]\r\n"
                                        L"    [/SUPPRESSMSGBOXES] [/CURRENTUSER]\r\n"
                                        L"    [/LOG | /LOG=\"file\"]\r\n"
                                        L"    [/DIR=\"folder\" | /D=folder]\r\n\r\n"
                                        L"/S, /VERYSILENT: no window at all; the import\r\n"
                                        L"    script runs without a console, and the\r\n"
                                        L"    installer ends when it has ended.\r\n"
                                        L"/SILENT: the window shows, takes no input,\r\n"
                                        L"    and the install starts at once; a failure\r\n"
                                        L"    shows its report.\r\n"
                                        L"/SUPPRESSMSGBOXES: /SILENT shows no report.\r\n"
                                        L"/CURRENTUSER: never ask for an administrator.\r\n"
                                        L"/DIR=\"folder\": the game folder, in full,\r\n"
                                        L"    which must hold nhl2009.exe.\r\n"
                                        L"/D=folder: the same, unquoted, last.\r\n"
                                        L"/LOG: a log in your temporary folder.\r\n"
                                        L"/LOG=\"file\": the log to that file.\r\n"
                                        L"/?, /HELP: this box.\r\n\r\n"
                                        L"Taken and ignored: /NORESTART, /SP-,\r\n"
                                        L"    /NOCANCEL, /NOICONS, /NCRC, /ALLUSERS and\r\n"
                                        L"    Inno Setup's others that mean nothing here.\r\n"
                                        L"Refused: /COMPONENTS=, /TASKS=, /TYPE=,\r\n"
                                        L"    /MERGETASKS=, /LOADINF=.\r\n\r\n"
                                        L"Without a folder, the game's registration\r\n"
                                        L"gives it.\r\n\r\n"
                                        L"Exit codes:\r\n"
                                        L" 0 installed, and the silent import ran to its end;\r\n"
                                        L" 1 could not start, or a line not followed;\r\n"
                                        L" 2 cancelled before anything was written;\r\n"
                                        L" 4 failed while putting files in place;\r\n"
                                        L" 5 ended by log-off while installing;\r\n"
                                        L" 7 stopped, nothing was installed.";

std::wstring_view ArgumentsAfterProgram(std::wstring_view commandLine) {
  std::size_t end = 0;
  if (commandLine.starts_with(L'"')) {
    end = commandLine.find(L'"', 1);
    end = end == std::wstring_view::npos ? commandLine.size() : end + 1;
  } else {
    while (end < commandLine.size() && !IsBlank(commandLine[end]))
      ++end;
  }
  return commandLine.substr(end);
}

std::span<const TSwitch> KnownSwitches() { return kSwitches; }

TCommandLine ParseCommandLine(std::wstring_view arguments) {
  TCommandLine line;
  std::wstring_view rest = TrimBlanks(arguments);
  while (!rest.empty()) {
    const bool modeOnly = !line.error.empty();
    if (StartsWithSwitch(rest, L"/D=") || StartsWithSwitch(rest, L"-D=")) {
      const std::wstring_view folder = rest.substr(3);
      if (modeOnly)
        break;
      if (folder.find(L'"') != std::wstring_view::npos)
        line.error = L"/D= takes the folder without quotes: /D=C:\\Games\\NHL 09";
      else
        SetFolder(line, folder, L"/D=");
      break;
    }
    const std::optional<std::wstring> argument = NextArgument(rest);
    if (!argument) {
      if (!modeOnly)
        line.error = L"A quote is not closed";
      break;
    }
    Apply(line, *argument, modeOnly);
    rest = TrimBlanks(rest);
  }
  return line;
}
