#!/usr/bin/python3
"""What Discant exports, read by the programs students use.

Every sample, solved, goes to MusicXML (plain and packed) and MIDI. MuseScore 3 converts each
score to its own format and back and must keep every pitch with its spelling, and must read each
packed score as the plain one; mido must find every note of each MIDI file at its time and
pitch; and each score MuseScore writes back, plain or packed, imported must give the same
piece. Fux's examples of every species, written here as a notation program would, imported and
shown, give every note back; exported again, MuseScore reads the same notes and ties, and mido
hears a tied line as one note per tie. A missing program fails the test: nothing is skipped.

Usage: exchange_clients_test.py PATH/TO/discant-cli PATH/TO/fux_dorian.txt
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


VALUES = {"w": 8, "h.": 6, "h": 4, "q.": 3, "q": 2, "e": 1}  # in eighths
TYPES = {8: ("whole", False), 6: ("half", True), 4: ("half", False), 3: ("quarter", True),
         2: ("quarter", False), 1: ("eighth", False)}


def fux_examples(path):
    """Each example: figure, species, the cantus's place and its voices, the upper first, as
    (role, [(onset, length, step, alter, octave, tie)]) in eighths."""
    examples = []
    with open(path, encoding="utf-8") as data:
        for line in data:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "figure":
                examples.append({"figure": words[1], "species": int(words[3]),
                                 "cantus": words[5], "voices": []})
                continue
            notes, at = [], 0
            for token in words[1:]:
                if token == "|":
                    continue
                tie = token.endswith("~")
                token = token.rstrip("~")
                if token[0] == "r":
                    at += VALUES[token[1:]]
                    continue
                step, rest = token[0], token[1:]
                alter = rest.count("#") - rest.count("b")
                rest = rest.lstrip("#b")
                octave, value = int(rest[0]), rest[1:]
                notes.append((at, VALUES[value], step, alter, octave, tie))
                at += VALUES[value]
            examples[-1]["voices"].append((words[0], notes))
    return examples


def fux_part(notes):
    """A part as a notation program writes it: bars of a whole note, rests where nothing sounds."""
    measures, at = [], 0
    for bar in range(11):
        start, end, xml = bar * 8, bar * 8 + 8, ""
        if bar == 0:
            xml += ("<attributes><divisions>2</divisions><key><fifths>0</fifths><mode>dorian"
                    "</mode></key><time><beats>2</beats><beat-type>2</beat-type></time></attributes>")
        held = False
        for onset, length, step, alter, octave, tie in notes:
            if onset >= end or onset < start:
                held = tie
                continue
            if onset > at:
                xml += f"<note><rest/><duration>{onset - at}</duration></note>"
            kind, dotted = TYPES[length]
            ties = ('<tie type="stop"/>' if held else "") + ('<tie type="start"/>' if tie else "")
            tied = ('<tied type="stop"/>' if held else "") + ('<tied type="start"/>' if tie else "")
            xml += (f"<note><pitch><step>{step}</step><alter>{alter}</alter><octave>{octave}"
                    f"</octave></pitch><duration>{length}</duration>{ties}<type>{kind}</type>"
                    + ("<dot/>" if dotted else "") + f"<notations>{tied}</notations></note>")
            at, held = onset + length, tie
        if at < end:
            xml += f"<note><rest/><duration>{end - at}</duration></note>"
        at = end
        measures.append(f'<measure number="{bar + 1}">{xml}</measure>')
    return "".join(measures)


def fux_score(example):
    names = {"cantus": "Cantus firmus", "counterpoint": "Counterpoint"}
    listed = "".join(f'<score-part id="P{i}"><part-name>{names[role]}</part-name></score-part>'
                     for i, (role, _) in enumerate(example["voices"]))
    parts = "".join(f'<part id="P{i}">{fux_part(notes)}</part>'
                    for i, (_, notes) in enumerate(example["voices"]))
    return (f'<?xml version="1.0" encoding="UTF-8"?><score-partwise version="4.0">'
            f"<part-list>{listed}</part-list>{parts}</score-partwise>")


def name_of(step, alter, octave):
    return step + ("#" * alter if alter > 0 else "b" * -alter) + str(octave)


def check_fux_shown(discant, example, score):
    """show --json gives every note of each voice: onset, length, pitch, spelling and tie."""
    shown = json.loads(cli(discant, "show", score, "--json"))
    where = f"figure {example['figure']} ({score})"
    if shown["species"] != example["species"] or shown["cantusVoice"] != example["cantus"]:
        fail(f"{where}: species {shown['species']}, cantus {shown['cantusVoice']}")
    want = [{"role": role,
             "notes": [{"onset": onset / 2, "length": length / 2,
                        "pitch": midi_of(step, alter, octave),
                        "name": name_of(step, alter, octave), "tie": tie}
                       for onset, length, step, alter, octave, tie in notes]}
            for role, notes in example["voices"]]
    if shown["voices"] != want:
        fail(f"{where}: shown as {shown['voices']}, not {want}")


def timed_parts(path):
    """Each part of a MusicXML file as (onset, length, pitch, tie to the next) in eighths."""
    root = ElementTree.parse(path).getroot()
    parts = []
    for part in root.iter("part"):
        notes, divisions, at = [], 1, 0
        for measure in part.iter("measure"):
            for element in measure:
                if element.tag == "attributes" and element.findtext("divisions"):
                    divisions = int(element.findtext("divisions"))
                if element.tag in ("backup", "forward"):
                    fail(f"{path}: a second voice in a part")
                if element.tag != "note":
                    continue
                length = int(element.findtext("duration")) * 2 // divisions
                pitch = element.find("pitch")
                if pitch is not None:
                    alter = pitch.findtext("alter")
                    tie = any(t.get("type") == "start" for t in element.iter("tie"))
                    notes.append((at, length, midi_of(pitch.findtext("step"),
                                                      int(float(alter)) if alter else 0,
                                                      int(pitch.findtext("octave"))), tie))
                at += length
        parts.append(notes)
    return parts


def check_fux_midi(example, path):
    """mido hears each tied line as one note per tie, at its time and length."""
    import mido

    seconds_per_eighth = int(3600 / 72) / 60 / 8  # the default tempo
    sounding = {}
    now = 0.0
    found = []
    for message in mido.MidiFile(path):
        now += message.time
        if message.type == "note_on" and message.velocity > 0:
            sounding[(message.channel, message.note)] = now
        elif message.type in ("note_off", "note_on"):
            start = sounding.pop((message.channel, message.note))
            found.append((message.channel, round(start / seconds_per_eighth),
                          round((now - start) / seconds_per_eighth), message.note))
    expected = []
    for role, notes in example["voices"]:
        channel = 1 if role == "cantus" else 0
        for onset, length, step, alter, octave, tie in notes:
            if expected and expected[-1][4]:
                last = expected.pop()
                expected.append((channel, last[1], last[2] + length, last[3], tie))
            else:
                expected.append((channel, onset, length, midi_of(step, alter, octave), tie))
    if sorted(found) != sorted(e[:4] for e in expected):
        fail(f"figure {example['figure']}: mido hears {sorted(found)}")
    ties = sum(tie for _, notes in example["voices"] for *_, tie in notes)
    if ties == 0 or len(found) != sum(len(notes) for _, notes in example["voices"]) - ties:
        fail(f"figure {example['figure']}: {len(found)} notes for {ties} ties")


def same_piece(discant, score, piece, folder):
    """The score imported again is the piece that was exported."""
    saved = os.path.join(folder, "imported.discant")
    cli(discant, "import", score, "-o", saved)
    shown = json.loads(cli(discant, "show", saved, "--json"))
    if shown["cantus"] != piece["cantus"] or shown["soprano"] != piece["soprano"]:
        fail(f"{score} comes back as {shown['cantus']} / {shown['soprano']}, "
             f"not {piece['cantus']} / {piece['soprano']}")


def main():
    if len(sys.argv) != 3:
        fail("usage: exchange_clients_test.py DISCANT_CLI FUX_DORIAN_TXT")
    discant = sys.argv[1]
    examples = fux_examples(sys.argv[2])
    if len(examples) != 10:
        fail(f"{len(examples)} examples of Fux's, not 10")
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

        # Fux's examples, written as a notation program would: imported into scores of Discant's
        # and shown, then exported again for MuseScore, and the tied lines as MIDI.
        for example in examples:
            base = os.path.join(folder, "fux" + example["figure"])
            with open(base + ".in.musicxml", "w", encoding="utf-8") as out:
                out.write(fux_score(example))
            cli(discant, "import", base + ".in.musicxml", "-o", base + ".discant.musicxml")
            for score in (base + ".in.musicxml", base + ".discant.musicxml"):
                check_fux_shown(discant, example, score)
            cli(discant, "export", base + ".discant.musicxml", "-o", base + ".musicxml")
            if example["species"] == 4:
                cli(discant, "export", base + ".discant.musicxml", "-o", base + ".mid")
                check_fux_midi(example, base + ".mid")

        # One MuseScore start converts every score to its own format and back, plain and packed,
        # and unpacks each of Discant's archives.
        job = []
        for example in examples:
            base = os.path.join(folder, "fux" + example["figure"])
            job.append({"in": base + ".musicxml", "out": base + ".mscx"})
        for name in pieces:
            base = os.path.join(folder, name)
            job.append({"in": base + ".musicxml", "out": base + ".mscx"})
            job.append({"in": base + ".mxl", "out": base + ".unpacked.musicxml"})
        for example in examples:
            base = os.path.join(folder, "fux" + example["figure"])
            job.append({"in": base + ".mscx", "out": base + ".back.musicxml"})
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
        for example in examples:
            base = os.path.join(folder, "fux" + example["figure"])
            ours, theirs = timed_parts(base + ".musicxml"), timed_parts(base + ".back.musicxml")
            want = [[(onset, length, midi_of(step, alter, octave), tie)
                     for onset, length, step, alter, octave, tie in notes]
                    for _, notes in example["voices"]]
            if ours != want:
                fail(f"figure {example['figure']}: Discant wrote {ours}, not {want}")
            if theirs != want:
                fail(f"figure {example['figure']}: MuseScore reads {theirs}, not {want}")
            if spelled_parts(base + ".back.musicxml") != spelled_parts(base + ".musicxml"):
                fail(f"figure {example['figure']}: MuseScore spells the notes otherwise")
        print(f"{len(examples)} of Fux's examples kept their notes, spelling and ties")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
