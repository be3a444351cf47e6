#!/usr/bin/python3
"""What Discant exports, read by the programs students use.

Every sample, solved, goes to MusicXML (plain and packed) and MIDI. MuseScore 3 converts each
score to its own format and back and must keep every pitch with its spelling, and must read each
packed score as the plain one; mido must find every note of each MIDI file at its time and
pitch; and each score MuseScore writes back, plain or packed, imported must give the same
piece. A missing program fails the test: nothing is skipped.

Usage: exchange_clients_test.py PATH/TO/discant-cli
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# The default rules leave some samples without any soprano; without these two, all 16 solve.
RULES = "-11,-18"
SEED = "1"
# Playback settings for the MIDI files, away from the defaults so that each one shows.
TEMPO, VELOCITY, INSTRUMENT, TRANSPOSE = 90, 100, 20, 1
NATURAL = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# A cantus with flats and a soprano beside it, as a teacher might send it: F major.
FLAT_SCORE = """<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <part-list>
    <score-part id="P1"><part-name>Upper</part-name></score-part>
    <score-part id="P2"><part-name>Lower</part-name></score-part>
  </part-list>
  <part id="P1">{upper}</part>
  <part id="P2">{lower}</part>
</score-partwise>
"""


def note_xml(step, alter, octave):
    alter_xml = f"<alter>{alter}</alter>" if alter else ""
    return (f"<measure><note><pitch><step>{step}</step>{alter_xml}<octave>{octave}</octave>"
            f"</pitch><duration>4</duration><type>whole</type></note></measure>")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    return result


def cli(discant, *args, expect=0):
    result = run([discant, *args])
    if result.returncode != expect:
        fail(f"{' '.join(args)} exited {result.returncode}: {result.stderr}")
    return result.stdout


def midi_of(step, alter, octave):
    return 12 * (octave + 1) + NATURAL[step] + alter


def spelled_parts(path):
    """The notes of each part of a MusicXML file: (step, alter, octave), None for a rest."""
    root = ElementTree.parse(path).getroot()
    parts = []
    for part in root.iter("part"):
        notes = []
        for note in part.iter("note"):
            pitch = note.find("pitch")
            if pitch is None:
                notes.append(None)
                continue
            alter = pitch.findtext("alter")
            notes.append((pitch.findtext("step"), int(float(alter)) if alter else 0,
                          int(pitch.findtext("octave"))))
        parts.append(notes)
    return parts


def check_midi(path, piece):
    import mido  # a missing module fails the test below, as a missing program does

    midi = mido.MidiFile(path)
    if midi.type != 1:
        fail(f"{path}: type {midi.type}")
    note_seconds = int(3600 / TEMPO) / 60
    found, programs = [], set()
    now = 0.0
    for message in midi:  # merged tracks, times in seconds from the tempo map
        now += message.time
        if message.type == "program_change":
            programs.add((message.channel, message.program))
        if message.type == "note_on" and message.velocity > 0:
            if message.velocity != VELOCITY:
                fail(f"{path}: velocity {message.velocity}")
            found.append((round(now, 3), message.channel, message.note))
    expected = []
    for position, (soprano, cantus) in enumerate(zip(piece["soprano"], piece["cantus"])):
        at = round(position * note_seconds, 3)
        if soprano is not None:
            expected.append((at, 0, soprano + 12 * TRANSPOSE))
        expected.append((at, 1, cantus))
    if sorted(found) != sorted(expected):
        fail(f"{path}: notes {sorted(found)} where {sorted(expected)} were expected")
    if programs != {(0, INSTRUMENT - 1), (1, INSTRUMENT - 1)}:
        fail(f"{path}: programs {programs}")
    if abs(midi.length - len(piece["cantus"]) * note_seconds) > 0.002:
        fail(f"{path}: lasts {midi.length} s")


def same_piece(discant, score, piece, folder):
    """The score imported again is the piece that was exported."""
    saved = os.path.join(folder, "imported.discant")
    cli(discant, "import", score, "-o", saved)
    shown = json.loads(cli(discant, "show", saved, "--json"))
    if shown["cantus"] != piece["cantus"] or shown["soprano"] != piece["soprano"]:
        fail(f"{score} comes back as {shown['cantus']} / {shown['soprano']}, "
             f"not {piece['cantus']} / {piece['soprano']}")


def main():
    if len(sys.argv) != 2:
        fail("usage: exchange_clients_test.py DISCANT_CLI")
    discant = sys.argv[1]
    musescore = shutil.which("musescore3")
    if musescore is None:
        fail("musescore3 is not installed (scripts/install-deps.sh installs it)")
    try:
        import mido  # noqa: F401
    except ImportError:
        fail("python3-mido is not installed (scripts/install-deps.sh installs it)")

    folder = tempfile.mkdtemp(prefix="discant-clients-")
    try:
        pieces = {}
        for line in cli(discant, "samples").splitlines():
            sample = line.split()[0]
            options = ["--sample", sample, "--rules=" + RULES, "--seed", SEED]
            pieces[sample] = json.loads(cli(discant, "solve", *options, "--json"))
            if not pieces[sample]["solved"]:
                fail(f"{sample} has no soprano")
            base = os.path.join(folder, sample)
            cli(discant, "export", *options, "--solve", "-o", base + ".musicxml")
            cli(discant, "export", *options, "--solve", "-o", base + ".mxl")
            cli(discant, "export", *options, "--solve", "--tempo", str(TEMPO), "--velocity",
                str(VELOCITY), "--instrument", str(INSTRUMENT), "--transpose", str(TRANSPOSE),
                "-o", base + ".mid")
        if len(pieces) != 16:
            fail(f"{len(pieces)} samples, not 16")

        # Flats and a key signature with them: imported, saved, exported in F major.
        flats = [("F", 0, 3), ("B", -1, 3), ("A", 0, 3), ("G", 0, 3), ("E", -1, 3), ("F", 0, 3)]
        above = [("C", 0, 4), ("D", -1, 4), ("C", 0, 4), ("B", -1, 3), ("C", 0, 4), ("F", 0, 4)]
        teacher = os.path.join(folder, "teacher.musicxml")
        with open(teacher, "w", encoding="utf-8") as out:
            out.write(FLAT_SCORE.format(upper="".join(note_xml(*n) for n in above),
                                        lower="".join(note_xml(*n) for n in flats)))
        cli(discant, "import", teacher, "-o", os.path.join(folder, "teacher.discant"))
        for extension in (".musicxml", ".mxl"):
            cli(discant, "export", os.path.join(folder, "teacher.discant"), "--mode", "major",
                "-o", os.path.join(folder, "Flats" + extension))
        pieces["Flats"] = {"cantus": [midi_of(*n) for n in flats],
                           "soprano": [midi_of(*n) for n in above]}
        if spelled_parts(os.path.join(folder, "Flats.musicxml")) != [above, flats]:
            fail("the flats did not keep their spelling through a composition file")

        # One MuseScore start converts every score to its own format and back, plain and packed,
        # and unpacks each of Discant's archives.
        job = []
        for name in pieces:
            base = os.path.join(folder, name)
            job.append({"in": base + ".musicxml", "out": base + ".mscx"})
            job.append({"in": base + ".mxl", "out": base + ".unpacked.musicxml"})
        for name in pieces:
            base = os.path.join(folder, name)
            job.append({"in": base + ".mscx", "out": base + ".back.musicxml"})
            job.append({"in": base + ".mscx", "out": base + ".back.mxl"})
        job_file = os.path.join(folder, "job.json")
        with open(job_file, "w", encoding="utf-8") as out:
            json.dump(job, out)
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                           XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder,
                           XDG_CACHE_HOME=folder, XDG_RUNTIME_DIR=folder)
        started = time.monotonic()
        converted = run([musescore, "-j", job_file], env=environment, timeout=300)
        seconds = time.monotonic() - started
        if converted.returncode != 0:
            fail(f"MuseScore exited {converted.returncode}: {converted.stderr[-2000:]}")
        print(f"MuseScore converted {len(job)} files in {seconds:.1f} s")

        for name, piece in pieces.items():
            base = os.path.join(folder, name)
            ours = spelled_parts(base + ".musicxml")
            for converted_file in (".back.musicxml", ".unpacked.musicxml", ".back.mxl"):
                if not os.path.exists(base + converted_file):
                    fail(f"MuseScore wrote no {name}{converted_file}: {converted.stderr[-2000:]}")
            for theirs_file in (".back.musicxml", ".unpacked.musicxml"):
                theirs = spelled_parts(base + theirs_file)
                if theirs != ours:
                    fail(f"{name}{theirs_file}: MuseScore reads {theirs}, Discant wrote {ours}")
            if [[midi_of(*n) for n in part] for part in ours] != [piece["soprano"],
                                                                  piece["cantus"]]:
                fail(f"{name}: the score's pitches are not the piece's")
            # Discant's own files come back whole in the unit tests; here, MuseScore's do.
            same_piece(discant, base + ".back.musicxml", piece, folder)
            same_piece(discant, base + ".back.mxl", piece, folder)
            if name != "Flats":
                check_midi(base + ".mid", piece)
        print(f"{len(pieces)} pieces kept their pitches and spelling; 16 MIDI files read")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
