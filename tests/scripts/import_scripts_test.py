#!/usr/bin/env python3
"""Runs the package's two import scripts under Wine's cmd in scratch game folders that hold the
stand-in tools, and checks the tools' call log and the files the scripts leave behind.

Environment: WINEPREFIX (a prepared prefix, see scripts/wine-session.sh), PAYLOAD_SOURCE_DIR (the
folder with the two .bat files), STANDIN_TOOLS_DIR (the built stand-in tools).
Wine's `?` wildcard matches exactly one character, while Windows lets a `?` just before the dot match
none, and both also match 8.3 short names: the file names used here sit clear of both edges.
"""
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
WINE = str(HERE.parents[1] / "scripts" / "wine64")
TOOLS = ("genbhnhl.exe", "gfxpak.exe", "IMPBIG.EXE")
GAME_SUBFOLDERS = ("gamedata", "fe", "db", "preload", "audio")
SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
LOG = "standin-tools.log"
MISSED_TOOL = re.compile(r"^Can't recognize '(ImpBIG|genbhnhl) ", re.MULTILINE)


def env_path(name):
    value = os.environ.get(name)
    if not value:
        raise SystemExit(f"{name} must be set (ctest sets it; scripts/test.sh prepares WINEPREFIX)")
    return pathlib.Path(value)


PREFIX = env_path("WINEPREFIX")
DRIVE_C = PREFIX / "drive_c"
SCRIPTS = env_path("PAYLOAD_SOURCE_DIR")
STANDINS = env_path("STANDIN_TOOLS_DIR")


def windows_path(path):
    return "C:\\" + "\\".join(pathlib.Path(path).relative_to(DRIVE_C).parts)


def wine(*args, cwd=None, check=False):
    """Runs a Windows program with no input, so that `pause` returns at once; returns stdout, stderr."""
    result = subprocess.run([WINE, *args], cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                            check=check)
    return result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def call(text):
    """'ImpBIG /i a b' -> ('impbig', ('/i', 'a', 'b')): tools compare by name, whatever the case."""
    tool, *args = text.split()
    return tool.lower(), tuple(args)


def expected_calls(wanted):
    """A list of call lines; a set stands for calls whose order is the folder listing's."""
    return [frozenset(map(call, item)) if isinstance(item, (set, frozenset)) else call(item) for item in wanted]


def digest(content):
    """Small contents as they are, large ones (the tools) by size and hash, to keep failures readable."""
    if len(content) <= 64:
        return content
    return f"<{len(content)} bytes, SHA-256 {hashlib.sha256(content).hexdigest()[:16]}>"


def snapshot(folder):
    return {p: p.read_bytes() for p in folder.rglob("*") if p.is_file()}


def restore(folder, files):
    for path in [p for p in folder.rglob("*") if p.is_file() and p not in files]:
        path.unlink()
    for path, content in files.items():
        path.write_bytes(content)


def tree(folder):
    """Every file below folder, as relative path -> content digest."""
    return {p.relative_to(folder).as_posix(): digest(p.read_bytes()) for p in folder.rglob("*") if p.is_file()}


class GameFolder:
    """A game folder under C:\\ of the prefix: the game's sub-folders and the stand-in tools."""

    def __init__(self, path):
        self.path = path
        self.output = ""
        for sub in GAME_SUBFOLDERS:
            (self.path / sub).mkdir(parents=True)
        for tool in TOOLS:
            shutil.copy2(STANDINS / tool, self.path / tool)

    def add(self, *names, content=None):
        for name in names:
            (self.path / name).write_bytes(content if content is not None else f"loose {name}\n".encode())

    def run(self, script, start=None):
        """Copies the script to the start folder (the game folder unless told) and runs it there."""
        start = start or self.path
        folders = {self.path, start}
        before = {folder: snapshot(folder) for folder in folders}
        for attempt in (1, 2):
            shutil.copy2(SCRIPTS / script, start / script)
            out, err = wine("cmd", "/c", script, cwd=start)
            (start / script).unlink()
            self.output = f"--- {script} printed (run {attempt}):\n{out}\n--- and on stderr:\n{err}"
            # Now and then Wine's cmd fails to find a tool that is there (never seen on Windows): run
            # once more from the same start. A tool really missing fails the second run as well.
            if attempt == 2 or not MISSED_TOOL.search(err):
                return out
            print(f"{self.path}: Wine's cmd missed a tool, running {script} again", file=sys.stderr)
            for folder in folders:
                restore(folder, before[folder])

    def calls(self):
        """The tools' log: (tool, arguments) per call; every call must have run in this folder."""
        log = self.path / LOG
        if not log.exists():
            return []
        rows = [line.split("\t") for line in log.read_text("utf-8").splitlines()]
        for row in rows:
            if row[1].lower() != windows_path(self.path).lower():
                raise AssertionError(f"{row[0]} ran in {row[1]}, not in {windows_path(self.path)}")
        return [(pathlib.PureWindowsPath(row[0]).stem.lower(), tuple(row[2:])) for row in rows]

    def files(self):
        return {name: content for name, content in tree(self.path).items() if name != LOG}


class ScriptTestCase(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="import-scripts-", dir=DRIVE_C))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def game(self, name="game"):
        return GameFolder(self.scratch / name / "NHL 09")

    def assertCalls(self, game, wanted):
        """Compares the game folder's log in order; a set in wanted matches that many calls in any order."""
        actual = game.calls()
        expected, shaped, position = expected_calls(wanted), [], 0
        for item in expected:
            if isinstance(item, frozenset):
                shaped.append(frozenset(actual[position:position + len(item)]))
                position += len(item)
            else:
                shaped.extend(actual[position:position + 1])
                position += 1
        shaped.extend(actual[position:])
        self.assertEqual(shaped, expected, game.output)


def setUpModule():
    # The first Wine process starts helpers that would keep a later run's output pipes open.
    subprocess.run([WINE, "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)


class ScriptTextTest(unittest.TestCase):
    def test_scripts_are_ascii_with_crlf_line_ends(self):
        for script in ("BHimport23.bat", "addon_installer23.bat"):
            with self.subTest(script=script):
                data = (SCRIPTS / script).read_bytes()
                self.assertTrue(data, "empty script")
                self.assertTrue(all(byte < 0x80 for byte in data), "non-ASCII byte")
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "LF without CR")
                self.assertEqual(data.count(b"\r"), data.count(b"\r\n"), "CR without LF")
                self.assertTrue(data.endswith(b"\r\n"), "last line not ended")


class PostInstallScriptTest(ScriptTestCase):
    def test_runs_every_tool_call_in_order_then_waits_for_a_key(self):
        game = self.game()
        before = game.files()
        out = game.run("BHimport23.bat")
        lines = (HERE / "expected-bhimport23.txt").read_text().splitlines()
        self.assertCalls(game, [line for line in lines if line and not line.startswith("#")])
        self.assertEqual(game.files(), before, "the script itself changes no file")

        # Commands are echoed up to the closing banner, which is printed with echo off and then waits.
        shown = [line.strip() for line in out.splitlines() if line.strip()]
        self.assertTrue(any(line.endswith(">genbhnhl gamedata\\players.viv") for line in shown), out)
        last_call = max(i for i, line in enumerate(shown) if line.endswith(">ImpBIG /r preload\\gaudiofa.viv"))
        closing = shown[last_call + 1:]
        self.assertEqual(len(closing), 2, out)
        self.assertEqual(closing[0], "ZARNIK ROSTER 2022-2023", out)
        self.assertRegex(closing[1], r"^Press any key", out)


# Per add-on section: the loose files it is given, the calls it must make, and the files that must
# stay (the rest must be gone). Each section's files trigger only that section.
SECTIONS = {
    "JERSEYS": (
        ["letters_00001.fsh", "num00001.fsh", "num00002.fsh", "uni00001.fsh"],
        ["ImpBIG /i gamedata\\jerseys.viv letters_00001.fsh letters_00001.fsh /c",
         {"ImpBIG /i gamedata\\jerseys.viv num00001.fsh num00001.fsh /c",
          "ImpBIG /i gamedata\\jerseys.viv num00002.fsh num00002.fsh /c"},
         "ImpBIG /i gamedata\\jerseys.viv uni00001.fsh uni00001.fsh /c",
         "ImpBIG /r gamedata\\jerseys.viv",
         "genbhnhl gamedata\\jerseys.viv",
         "ImpBIG /i preload\\czone.viv jerseys.bh gamedata\\jerseys.bh /c",
         "ImpBIG /i preload\\gmisc.viv jerseys.bh gamedata\\jerseys.bh /c",
         "ImpBIG /r preload\\czone.viv",
         "ImpBIG /r preload\\gmisc.viv"],
        []),
    "PREVIEW-JERSEYS": (
        ["JERS_000001.big"],
        ["ImpBIG /i fe\\jerapt.viv JERS_000001.big JERS_000001.big /c",
         "ImpBIG /r fe\\jerapt.viv",
         "genbhnhl fe\\jerapt.viv",
         "ImpBIG /i preload\\fapt.viv jerapt.bh fe\\jerapt.bh /c",
         "ImpBIG /r preload\\fapt.viv"],
        []),
    "ICES": (
        # ICEBERG.fsh only triggers the section: it is neither imported nor deleted.
        ["ICE_001.fsh", "crowd001.fsh", "puck_001.fsh", "ICEBERG.fsh"],
        ["ImpBIG /i gamedata\\IceTxtrs.big ICE_001.fsh ICE_001.fsh /c",
         "ImpBIG /i gamedata\\IceTxtrs.big crowd001.fsh crowd001.fsh /c",
         "ImpBIG /i gamedata\\IceTxtrs.big puck_001.fsh puck_001.fsh /c",
         "ImpBIG /r gamedata\\IceTxtrs.big",
         "genbhnhl gamedata\\IceTxtrs.big",
         "ImpBIG /i preload\\gmisc.viv IceTxtrs.bh gamedata\\IceTxtrs.bh /c",
         "ImpBIG /r preload\\gmisc.viv"],
        ["ICEBERG.fsh"]),
    "GOALIES": (
        ["goalies_helm_00001.fsh", "goalies_pads_00001.fsh", "goalies_stick_00001.fsh"],
        ["ImpBIG /i gamedata\\goalies.viv goalies_helm_00001.fsh goalies_helm_00001.fsh /c",
         "ImpBIG /i gamedata\\goalies.viv goalies_pads_00001.fsh goalies_pads_00001.fsh /c",
         "ImpBIG /i gamedata\\goalies.viv goalies_stick_00001.fsh goalies_stick_00001.fsh /c",
         "ImpBIG /r gamedata\\goalies.viv",
         "genbhnhl gamedata\\goalies.viv",
         "genbhnhl preload\\czonegoalies.viv",
         "ImpBIG /i preload\\czone.viv goalies.bh gamedata\\goalies.bh",
         "ImpBIG /i preload\\czone.viv czonegoalies.bh preload\\czonegoalies.bh /c",
         "ImpBIG /i preload\\gmisc.viv goalies.bh gamedata\\goalies.bh /c",
         "ImpBIG /r preload\\czone.viv",
         "ImpBIG /r preload\\gmisc.viv"],
        []),
    "LOGOS": (
        ["LOGO_LRG_000001.big", "LOGO_MED_000001.big"],
        ["ImpBIG /i fe\\tlogoapt.viv LOGO_LRG_000001.big LOGO_LRG_000001.big /c",
         "ImpBIG /i fe\\tlogoapt.viv LOGO_MED_000001.big LOGO_MED_000001.big /c",
         "ImpBIG /r fe\\tlogoapt.viv",
         "genbhnhl fe\\tlogoapt.viv",
         "ImpBIG /i preload\\gmisc.viv tlogoapt.bh fe\\tlogoapt.bh /c",
         "ImpBIG /i preload\\fapt.viv tlogoapt.bh fe\\tlogoapt.bh /c",
         "ImpBIG /r preload\\gmisc.viv",
         "ImpBIG /r preload\\fapt.viv"],
        []),
    "FACEPACKS": (
        # Only five-character names are face packs, but every .big file goes.
        ["12345.big", "pack123.big", "Team Pack.big"],
        ["ImpBIG /i fe\\portapt.viv 12345.big 12345.big /c",
         "ImpBIG /r fe\\portapt.viv",
         "genbhnhl fe\\portapt.viv",
         "ImpBIG /i preload\\gmisc.viv portapt.bh fe\\portapt.bh /c",
         "ImpBIG /i preload\\fapt.viv portapt.bh fe\\portapt.bh /c",
         "ImpBIG /r preload\\gmisc.viv",
         "ImpBIG /r preload\\fapt.viv"],
        []),
    "CYBERFACES": (
        ["FACE00001.fsh", "FACE00001.ebo"],
        ["ImpBIG /i gamedata\\faces.viv FACE00001.fsh FACE00001.fsh /c",
         "ImpBIG /i gamedata\\faces.viv FACE00001.ebo FACE00001.ebo /c",
         "ImpBIG /r gamedata\\faces.viv",
         "genbhnhl gamedata\\faces.viv",
         "ImpBIG /i preload\\czone.viv faces.bh gamedata\\faces.bh /c",
         "ImpBIG /i preload\\gmisc.viv faces.bh gamedata\\faces.bh /c",
         "ImpBIG /r preload\\czone.viv",
         "ImpBIG /r preload\\gmisc.viv"],
        []),
    "ROSTER": (
        ["db.viv", "local.viv", "exhibition.exh", "exhibition.exha.tdb"],
        ["genbhnhl db\\db.viv",
         "ImpBIG /i preload\\fapt.viv db.bh db\\db.bh /c",
         "ImpBIG /i preload\\fmisc.viv local.bh fe\\local.bh /c",
         "ImpBIG /r preload\\fapt.viv",
         "ImpBIG /r preload\\fmisc.viv"],
        []),
    "PLAYERS": (
        ["sticks.fsh", "skates.fsh"],
        ["ImpBIG /i gamedata\\players.viv sticks.fsh sticks.fsh /c",
         "ImpBIG /i gamedata\\players.viv skates.fsh skates.fsh /c",
         "ImpBIG /r gamedata\\players.viv",
         "genbhnhl gamedata\\players.viv",
         "ImpBIG /i preload\\gmisc.viv players.bh gamedata\\players.bh /c",
         "ImpBIG /r preload\\gmisc.viv"],
        []),
}

# ROSTER copies these loose files into the game's own folders, and these into Documents\NHL09.
ROSTER_COPIES = {"db.viv": "db/db.viv", "local.viv": "fe/local.viv"}
EXHIBITION = ("exhibition.exh", "exhibition.exha.tdb")


def is_loose_import(line):
    """'ImpBIG /i archive X X ...': a loose file imported under its own name."""
    words = line.split()
    return words[:2] == ["ImpBIG", "/i"] and words[3] == words[4]


def section_calls(name, given):
    """The section's calls when only the files given are there: imports of absent files drop out."""
    def wanted(line):
        return not is_loose_import(line) or line.split()[3] in given

    calls = []
    for item in SECTIONS[name][1]:
        if isinstance(item, set):
            kept = {line for line in item if wanted(line)}
            calls.extend([kept] if len(kept) > 1 else kept)
        elif wanted(item):
            calls.append(item)
    return calls


class AddonScriptTest(ScriptTestCase):
    def setUp(self):
        super().setUp()
        # ROSTER writes into the Documents folder the registry names: a scratch one, with a space.
        self.documents = self.scratch / "My Documents"
        self.documents.mkdir()
        self.addCleanup(set_personal_folder(windows_path(self.documents)))

    def check_run(self, game, sections, given):
        """Runs the add-on script on the loose files given and checks calls and files afterwards."""
        shutil.rmtree(self.documents / "NHL09", ignore_errors=True)
        before = game.files()
        game.add(*given)
        game.run("addon_installer23.bat")
        self.assertCalls(game, [line for name in sections for line in section_calls(name, given)])

        def loose(file):
            return f"loose {file}\n".encode()

        after = dict(before)
        for name in sections:
            after.update({file: loose(file) for file in SECTIONS[name][2] if file in given})
        after.update({copy: loose(file) for file, copy in ROSTER_COPIES.items() if file in given})
        self.assertEqual(sorted(game.files()), sorted(after))
        self.assertEqual(game.files(), after)
        self.assertEqual(tree(self.documents), {f"NHL09/{file}": loose(file) for file in EXHIBITION if file in given})

    def test_each_section_runs_alone_on_its_own_files(self):
        for name, (files, _, _) in SECTIONS.items():
            with self.subTest(section=name):
                self.check_run(self.game(name), [name], files)

    def test_sections_run_in_their_order(self):
        self.check_run(self.game(), list(SECTIONS), [file for files, _, _ in SECTIONS.values() for file in files])

    def test_any_one_trigger_file_runs_its_section(self):
        cases = [("JERSEYS", "letters_00001.fsh"), ("JERSEYS", "uni00001.fsh"), ("ICES", "crowd001.fsh"),
                 ("ICES", "ICEBERG.fsh"), ("ROSTER", "local.viv"), ("ROSTER", "exhibition.exha.tdb"),
                 ("PLAYERS", "skates.fsh")]
        for name, file in cases:
            with self.subTest(section=name, file=file):
                self.check_run(self.game(f"{name}-{file}"), [name], [file])

    def test_without_loose_files_nothing_runs_and_nothing_changes(self):
        game = self.game()
        before = game.files()
        out = game.run("addon_installer23.bat")
        self.assertEqual(game.calls(), [])
        self.assertEqual(game.files(), before)
        self.assertEqual(tree(self.documents), {})
        self.assertIn("AddOn Installer for NHL09", out)
        self.assertIn("ZARNIK ROSTER 2022-2023", out)

    def test_roster_replaces_the_games_files_byte_for_byte(self):
        # Documents elsewhere, under a name that cmd would split or misread unquoted.
        documents = self.scratch / "Docs & Co (1)"
        (documents / "NHL09").mkdir(parents=True)
        (documents / "NHL09" / "exhibition.exh").write_bytes(b"older")
        self.addCleanup(set_personal_folder(windows_path(documents)))
        game = self.game()
        (game.path / "db" / "db.viv").write_bytes(b"older")
        new = {"exhibition.exh": b"EXH\x00\r\n\x1a\xff", "exhibition.exha.tdb": b"TDB\x00\n\xfe",
               "db.viv": b"BIGF\x00\x01", "local.viv": b"BIGF\x02"}
        for file, content in new.items():
            game.add(file, content=content)
        game.run("addon_installer23.bat")

        self.assertCalls(game, SECTIONS["ROSTER"][1])
        self.assertEqual(tree(documents), {f"NHL09/{file}": new[file] for file in EXHIBITION})
        self.assertEqual(game.files(), {**{copy: new[file] for file, copy in ROSTER_COPIES.items()},
                                        **{tool: digest((STANDINS / tool).read_bytes()) for tool in TOOLS}})

    def test_runs_in_the_games_standard_folder_when_it_exists(self):
        programme = DRIVE_C / "programme"
        self.assertFalse(programme.exists(), f"{programme} is there already; this test needs it for itself")
        self.addCleanup(shutil.rmtree, programme, ignore_errors=True)
        game = GameFolder(programme / "ea sports" / "nhl 09")
        game.add("sticks.fsh")
        # Tools in the start folder too: a run there would show in its own log.
        start = self.game("start")
        start.add("skates.fsh")

        game.run("addon_installer23.bat", start=start.path)
        self.assertCalls(game, section_calls("PLAYERS", ["sticks.fsh"]))
        self.assertNotIn("sticks.fsh", game.files())
        self.assertEqual(start.calls(), [])
        self.assertIn("skates.fsh", start.files())


def set_personal_folder(path):
    """Points the Documents folder of Shell Folders at path; returns what puts the old value back."""
    out, _ = wine("reg", "query", SHELL_FOLDERS, "/v", "Personal")
    old = next((line.split("REG_SZ", 1)[1].strip() for line in out.splitlines()
                if line.strip().startswith("Personal") and "REG_SZ" in line), None)
    wine("reg", "add", SHELL_FOLDERS, "/v", "Personal", "/d", path, "/f", check=True)

    def restore():
        if old is None:
            wine("reg", "delete", SHELL_FOLDERS, "/v", "Personal", "/f", check=True)
        else:
            wine("reg", "add", SHELL_FOLDERS, "/v", "Personal", "/d", old, "/f", check=True)
    return restore


if __name__ == "__main__":
    unittest.main(verbosity=2)
