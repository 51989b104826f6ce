#!/usr/bin/env python3
"""A stage game of the real game, headless, against the local peers of game_run.

The game's table set (tools/TableBuilder's build/GameTables/<version>) is served by the download server,
its address table pointing at an empty notice list of the download server. A first run signs a
new player up (title, first-play panel); the stage runs start from a copy of its device (saved
login, preferences, caches): title, lobby, whose home screen's "Stage" button and the stage-select
screen's enter button (tapped) start the ten-frame stage, the stage's hint tapped away, each throw of the plan made by a touch stroke
(with tilt) once the game logs its turn, the result screen, whose reply tap leaves to the lobby.

As a module (check_stage.py): sign_up(...), stage_script(plan, ...), PLAN, STROKES.

From the command line (scripts/play.sh):

    stage_game.py --player P --data D --setup S --tables T [--output DIR]

plays the plan's game, prints the score sheet (each frame's rolls and running total, then
"score: N") and where the screenshots, the sound and the log went. There the notice list names
the stand-in peers' poster (serve_poster), which the title shows the player before the lobby
(the sign-up's list is empty, so the stage run's device has not seen it): the script shoots it
and closes it by its OK button."""
import argparse
import contextlib
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_run import GameRun, keep_logs, on_interrupt, table_source_version, tell_files, with_dumps  # noqa: E402
import progress  # noqa: E402

TABLE_VERSION = table_source_version()
USER = 7
TAP = "{f} 0 began 160 240\n{g} 0 ended 160 240\n"

# Touch strokes on the 320 x 480 screen: a finger moving down swings the arm back, moving up
# throws; each is (frame offset, line after the frame number). "accel" tilts the device: its x
# steers the rolling ball.
def _swing(shift, back, forward, slant=0.0, step_back=6, step_forward=8):
    """A stroke begun in the middle: the finger first slides shift points sideways (the ball
    follows, right of the screen is the lane's -x), swings back, then up, slant points sideways
    on each step up (the aim)."""
    x, y = 160.0, 300.0
    lines = [(0, "0 began %g %g" % (x, y))]
    frame = 0
    for _ in range(2 if shift else 0):
        frame += 1
        x += shift / 2.0
        lines.append((frame, "0 moved %g %g" % (x, y)))
    for _ in range(back):
        frame += 1
        y += step_back
        lines.append((frame, "0 moved %g %g" % (x, y)))
    for _ in range(forward):
        frame += 1
        y -= step_forward
        x += slant
        lines.append((frame, "0 moved %g %g" % (x, y)))
    lines.append((frame + 1, "0 ended %g %g" % (x, y)))
    return lines


STROKES = {
    # A full backswing straight up the middle: the head pin, 7 of a full rack.
    "straight": _swing(0, 8, 9),
    # The same swing from 28 points right of the middle: into the pocket; on the stage's lane 9 of
    # a full rack, the left corner pin (7) standing.
    "strike": _swing(28, 8, 9),
    # The same line with a shorter backswing, so a slower ball: on the stage's lane all ten.
    "light": _swing(28, 6, 9),
    # From 130 points left of the middle straight up: the left corner pin that "strike" leaves.
    "corner": _swing(-130, 8, 9),
    # From 26 points right, aimed a little left: 8 of a full rack.
    "angled": _swing(26, 8, 9, -0.5),
    # A short swing from the right edge, the device tilted right after the release: the gutter.
    "gutter": _swing(64, 3, 6) + [(12, "accel 0.5 0 -1"), (27, "accel 0.25 0 -1"), (36, "accel 0 0 -1")],
}

# The game's throws, one stroke each. Equal strokes at an equal rack fell it the same way, so the
# plan knows each frame's rolls: strikes (1, 2, 6, 9), spares of 9 and the corner pin (3, 7),
# open frames of 9 and a gutter ball either way round (4, 5, 8), and a last frame of a strike and
# its two bonus balls at the rack set up again.
PLAN = ["light", "light", "strike", "corner", "strike", "gutter", "gutter", "strike", "light", "strike", "corner",
        "gutter", "strike", "light"] + ["light", "light", "strike"]
# The rolls the plan gives, frame by frame.
PLAN_ROLLS = [[10], [10], [9, 1], [9, 0], [0, 9], [10], [9, 1], [0, 9], [10], [10, 10, 9]]
# The strokes of the last frame (played again after a continue from frame 9).
LAST_FRAME = PLAN[-3:]


def scrambled(text, key):
    data, key = text.encode("utf-8"), key.encode("utf-8")
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def setup_value(setup, name):
    with open(setup, encoding="utf-8") as f:
        for line in f:
            if "=" in line and line.split("=", 1)[0].strip() == name:
                return line.split("=", 1)[1].strip()
    raise KeyError("the setup has no " + name)


ADDRESS_TABLE = "address_table.txt"


def address_table(run, setup):
    """The address table pointing at this run's notice list, scrambled as the game reads it."""
    return scrambled("<Row><language>English</language><address>%s</address></Row>" % run.url("notices/list.json"),
                     setup_value(setup, "tableKey"))


def serve_tables(run, setup, table_set):
    """Serves the table set, its address table pointing at an empty local notice list; returns
    the tables' paths in the set's order."""
    run.start_download_server()
    with open(os.path.join(table_set, "index.txt"), encoding="utf-8") as index:
        names = [line.strip() for line in index if line.strip()]
    for name in names:
        with open(os.path.join(table_set, name), "rb") as f:
            run.serve("%d/%s" % (TABLE_VERSION, name), f.read())
    run.serve("notices/list.json", json.dumps({"version": 1, "notices": []}))
    run.serve("%d/%s" % (TABLE_VERSION, ADDRESS_TABLE), address_table(run, setup))
    # The builder's digests, the address table's for the one served here.
    digests = os.path.join(table_set, DIGESTS)
    if os.path.exists(digests):
        with open(digests, encoding="utf-8") as f:
            run.serve("%d/%s" % (TABLE_VERSION, DIGESTS), with_digest(f.read(), ADDRESS_TABLE, address_table(run, setup)))
    return ["%d/%s" % (TABLE_VERSION, name) for name in names]


# The title's notice as the stand-in peers serve it to a player: one poster that leads nowhere
# (notice_picture.py), and the notice popup's OK button (make_title_panels.py's layout, 0, -166).
POSTER = "notices/poster.png"
NOTICE_OK = (160, 406)
NOTICE_STEP = "title screen: step 14 ShowNotices"
# Frames of the notice: its shot after its open tween, its OK tapped; the script after it.
NOTICE_SHOT_FRAME, NOTICE_TAP_FRAME, AFTER_NOTICE = 40, 70, 72


def serve_poster(run):
    """The notice list names the poster: shown once a day at the title, as a device that has not
    seen it today meets it."""
    import notice_picture
    run.serve(POSTER, notice_picture.png())
    run.serve("notices/list.json", json.dumps({"version": 1, "notices": [{"image": run.url(POSTER)}]}))


def after_notice(script, shot=None):
    """The touch script with the title's notice before it: the notice step waited for, the
    notice shot (when asked) and closed by its OK button; every line of the script follows,
    its frame AFTER_NOTICE later."""
    lines = ["0 wait " + NOTICE_STEP]
    if shot:
        lines.append("%d screenshot %s" % (NOTICE_SHOT_FRAME, shot))
    lines += ["%d 0 began %d %d" % ((NOTICE_TAP_FRAME,) + NOTICE_OK), "%d 0 ended %d %d" % ((NOTICE_TAP_FRAME + 1,) + NOTICE_OK)]
    for line in script.splitlines():
        frame, rest = line.split(" ", 1)
        lines.append("%d %s" % (int(frame) + AFTER_NOTICE, rest))
    return "\n".join(lines) + "\n"


DIGESTS = "digests.txt"
# The game's copy of a set's digests in its cache folder.
CACHED_DIGESTS = "table_digests"


def with_digest(listing, name, data):
    """A sha256sum listing with the line of name for data."""
    lines = [line for line in listing.splitlines() if line and not line.endswith("  " + name)]
    return "".join(line + "\n" for line in lines + ["%s  %s" % (hashlib.sha256(data).hexdigest(), name)])


def own_notices(run, setup, caches):
    """Points the address table cached in a copied device's cache folder at this run's notice
    list. A device signed up by an earlier run keeps that run's table set (the version is the
    same, so nothing is downloaded again), whose notice address names the earlier run's download
    server: its port, closed by now, may meanwhile be bound by anything else on the machine, and
    a listener that never answers holds the title's notice step for the HTTP layer's minute."""
    cached = [os.path.join(folder, ADDRESS_TABLE) for folder, _, files in os.walk(caches) if ADDRESS_TABLE in files]
    if not cached:
        raise RuntimeError("the copied device caches no " + ADDRESS_TABLE)
    for path in cached:
        with open(path, "wb") as out:
            out.write(address_table(run, setup))
        digests = os.path.join(os.path.dirname(path), CACHED_DIGESTS)
        if os.path.exists(digests):
            with open(digests, encoding="utf-8") as f:
                listing = with_digest(f.read(), ADDRESS_TABLE, address_table(run, setup))
            with open(digests, "w", encoding="utf-8") as out:
                out.write(listing)


# A new player's first start: the title, its first-play panel tapped away.
SIGN_UP = "0 wait title screen: step 16 Finish\n" + TAP.format(f=10, g=11) + "11 wait phase MatchReadyPhase entered\n12 quit\n"


def following(follow, launched):
    """follow(log path), when given, follows the player's log while it plays (a context manager)."""
    return follow(launched.log) if follow else contextlib.nullcontext()


def sign_up(tools, player, data, setup, table_set, work, follow=None, deadline=None):
    """A new player's first start: title, the first-play panel tapped away. Returns the run's
    device folders and the web API's accounts. deadline: Launched.finish's."""
    with GameRun(tools, player, data, setup, work) as run:
        tables = serve_tables(run, setup, table_set)
        run.start(tables=tables, table_version=TABLE_VERSION)
        launched = run.launch(SIGN_UP, frames=100000, extra=("--wait-limit", "60"))
        with following(follow, launched):
            status, output = launched.finish(280, deadline)
        if status != 0:
            raise RuntimeError("the sign-up run ended with status %d\n%s" % (status, output[-20000:]))
        with open(run.accounts, encoding="utf-8") as f:
            accounts = json.load(f)
    return run.home, run.caches, accounts


# The stage-select screen's centred slot's enter button (its row at layout -26, the button 95 below
# the card's centre).
ENTER = (160, 361)
# The stage entry popup's play button (the popup at layout -40, the button 80 below its centre).
PLAY = (160, 360)
# The frame on which the play button's tap ends.
PLAY_FRAME = 81


def entry_taps():
    """On the stage entry popup the centred slot's enter opened (within a few frames of the tap):
    its play button."""
    return ["%d 0 began %d %d" % ((PLAY_FRAME - 1,) + PLAY), "%d 0 ended %d %d" % ((PLAY_FRAME,) + PLAY)]


# The lobby's shots around its "Stage" tap (ended on frame 21), the entry popup's around its play
# button's (PLAY_FRAME), and the first stroke's frame offset whose finger the aim shot shows with
# the finger's place (points): the "light" stroke's last step up, above the player panel. The
# rolling shot is taken this many frames after the first stroke's release, its throw hint open.
SPARKS_BEFORE_FRAME, SPARKS_FRAME = 15, 25
ENTRY_BEFORE_FRAME, ENTRY_SPARKS_FRAME = PLAY_FRAME - 3, PLAY_FRAME + 5
FINGER_AT = (17, (188, 264))
ROLLING_FRAMES = 30


def lobby_taps():
    """The lobby's home screen: "Stage" (layout 0, 30), then, on the stage-select screen, the
    enter button of the centred slot (the ten-frame stage 3), and the play button of the entry
    popup it opens, whose tap ends on PLAY_FRAME."""
    return ["0 wait phase LobbyPhase entered (1)", "20 0 began 160 210", "21 0 ended 160 210",
            "50 0 began %d %d" % ENTER, "51 0 ended %d %d" % ENTER] + entry_taps()


# The game server's stage ranking of a played stage: an earlier best below the plan's total, so
# the result screen shows a new best.
PLAY_SCENARIO = {"stage": {"ranking": {"best": 150, "rank": 3, "position": 57}}}
# What the result menu logs once it shows the game's total, best and rank.
RESULT_SHOWN = "stage result: the result screen shows total"


def stage_script(plan, result_shot=None, end_wait="phase LobbyPhase entered (2)", outcome_shot=None, before_leave=(),
                 after=None, feel_shots=None):
    """The touch script of a stage game: the lobby's stage button and play button, the hint tapped away, then each throw of the plan, the
    first once its turn is logged, each later one 2.5 s after the game logged the end of the
    previous ball's run (the pins are counted and the next turn set up 2.2 s after it); then the
    outcome banner and the result screen (each shot when asked), the lines of before_leave ((frame
    offset, line) after the result screen), then the reply tap that leaves; once end_wait is
    logged the lines of after(frame) when given, else a quit. feel_shots, when given, names
    (sparks before, sparks after, entry before, entry sparks, aim before, aim during, rolling): the
    lobby before the "Stage" tap and just after it, the entry popup before its play button's tap
    and the stage's hint just after it, the lane before the first stroke, while its finger is held
    at FINGER_AT and while its ball rolls."""
    # The stage ready phase asks for the stage in the frame of the tap, so the hint's tap follows
    # by frame count.
    lines = lobby_taps()
    if feel_shots:
        lines[1:1] = ["%d screenshot %s" % (SPARKS_BEFORE_FRAME, feel_shots[0])]
        lines.insert(lines.index("21 0 ended 160 210") + 1, "%d screenshot %s" % (SPARKS_FRAME, feel_shots[1]))
        play = lines.index("%d 0 began %d %d" % ((PLAY_FRAME - 1,) + PLAY))
        lines[play:play + 2] = ["%d screenshot %s" % (ENTRY_BEFORE_FRAME, feel_shots[2])] + lines[play:play + 2] + [
            "%d screenshot %s" % (ENTRY_SPARKS_FRAME, feel_shots[3])]
    frame = PLAY_FRAME + 20
    lines.append(TAP.format(f=frame, g=frame + 1).strip())
    frame += 2
    for number, stroke in enumerate(plan):
        if number == 0:
            lines.append("%d wait Game session: turn player %d frame 1 roll 1" % (frame, USER))
            frame += 30
        else:
            frame += 150
        if feel_shots and number == 0:
            lines.append("%d screenshot %s" % (frame - 2, feel_shots[4]))
        for offset, text in STROKES[stroke]:
            lines.append("%d %s" % (frame + offset, text))
            if feel_shots and number == 0 and offset == FINGER_AT[0]:
                lines.append("%d screenshot %s" % (frame + offset, feel_shots[5]))
        frame += max(offset for offset, _ in STROKES[stroke]) + 1
        if feel_shots and number == 0:
            frame += ROLLING_FRAMES
            lines.append("%d screenshot %s" % (frame, feel_shots[6]))
        lines.append("%d wait stage play: the ball's run is over" % frame)
    lines.append("%d wait stage result: total" % frame)
    if outcome_shot:
        lines.append("%d screenshot %s" % (frame + 20, outcome_shot))
        frame += 21
    # The outcome banner stays for its clip; then the result menu shows the sheet.
    lines.append("%d wait %s" % (frame + 1, RESULT_SHOWN))
    frame += 31
    if result_shot:
        lines.append("%d screenshot %s" % (frame, result_shot))
        frame += 2
    for offset, text in before_leave:
        lines.append("%d %s" % (frame + offset, text))
    frame += max([offset for offset, _ in before_leave] + [-1]) + 1
    lines.append(TAP.format(f=frame, g=frame + 1).strip())
    frame += 2
    lines.append("%d wait %s" % (frame, end_wait))
    lines += after(frame + 1) if after else ["%d quit" % (frame + 30)]
    return "\n".join(lines) + "\n"


def match_screen(frame):
    """Back in the lobby's stage-select screen: the top bar's back button (layout -110, 150) to the
    home screen, whose "Random match" (layout 0, 80) opens the match screen, which shows the game's
    last pins."""
    return ["%d 0 began 50 90" % (frame + 10), "%d 0 ended 50 90" % (frame + 11), "%d wait lobby: screen 0" % (frame + 11),
            "%d 0 began 160 160" % (frame + 40), "%d 0 ended 160 160" % (frame + 41), "%d wait lobby: screen 1" % (frame + 41),
            "%d quit" % (frame + 70)]


def play_stage(tools, player, data, setup, table_set, work, device, accounts, script, game_scenario=None,
               extra=(), frames=200000, watch=None, served=None, follow=None, layout_dump=False, services="",
               poster=False, deadline=None):
    """One stage run on a copy of the signed-up device; returns (status, output, run). watch(run,
    launched), when given, is called once the player is started (to act on the peers as it plays);
    served: more files of the download server, by path; follow: as sign_up's; layout_dump: the
    layout dumps beside the shots (GameRun's); services: the services' settings (the plugins'
    stand-ins and their call log); poster: the notice list names the poster (serve_poster; the
    script must close its notice, as after_notice's does); deadline: Launched.finish's."""
    home, caches, _ = device
    # The game server knows the signed-up account by the user id the web API's login gives it.
    game_scenario = dict(game_scenario or {})
    game_scenario["accounts"] = dict(game_scenario.get("accounts", {}))
    for login in accounts:
        game_scenario["accounts"].setdefault(login, {"userId": USER, "name": login})
    run = GameRun(tools, player, data, setup, work, layout_dump=layout_dump)
    shutil.copytree(home, run.home)
    shutil.copytree(caches, run.caches)
    with run:
        tables = serve_tables(run, setup, table_set)
        own_notices(run, setup, run.caches)
        if poster:
            serve_poster(run)
        for path, data in (served or {}).items():
            run.serve(path, data)
        run.start(tables=tables, table_version=TABLE_VERSION, accounts=accounts, game_scenario=game_scenario,
                  services=services)
        launched = run.launch(script, frames=frames, extra=("--wait-limit", "60") + tuple(extra))
        if watch:
            watch(run, launched)
        with following(follow, launched):
            status, output = launched.finish(280, deadline)
    return status, output, run


SHEET = re.compile(r"Game session: sheet player (\d+) total (\d+) streak (\d+) frames (.*)")


def last_sheet(output):
    """The last sheet the game logged: (total, [(rolls, score, final)])."""
    sheets = [SHEET.fullmatch(line) for line in output.splitlines()]
    sheets = [m for m in sheets if m]
    if not sheets:
        return None
    frames = []
    for part in sheets[-1].group(4).split():
        rolls, score, final = part.split(":")
        frames.append(([int(p) for p in rolls.split(",") if p], int(score), final == "F"))
    return int(sheets[-1].group(2)), frames


def sheet_text(total, frames):
    lines, running = [], 0
    for number, (rolls, score, _) in enumerate(frames, 1):
        running += score
        lines.append("frame %2d: rolls %-9s total %d" % (number, ", ".join(map(str, rolls)), running))
    lines.append("score: %d" % total)
    return "\n".join(lines)


# What a stage run leaves in its folder, and what each file shows.
FEEL_SHOTS = [("notice", "the title's notice, the stand-in peers' poster"), ("lobby", "the lobby's home screen"), ("sparks", "the stage-select screen, the \"Stage\" tap's sparks on it"),
              ("entry", "the stage's entry popup before its \"Play\" tap"),
              ("entry-sparks", "the lane under the stage's \"How to bowl\" hint, just after that tap"),
              ("lane", "the lane before the first throw"), ("aim", "the first throw's finger held, its trail"),
              ("rolling", "the first ball rolling, a hint above the pins")]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description="Plays a stage game of the game headless against the local peers.")
    parser.add_argument("--player", default=os.path.join(root, "build", "korva-player"))
    parser.add_argument("--data", default=os.path.join(root, "build", "GameData"))
    parser.add_argument("--setup", default=os.path.join(root, "Content", "Game", "GameSetup.txt"))
    parser.add_argument("--tables", default=os.path.join(root, "build", "GameTables", str(TABLE_VERSION)))
    parser.add_argument("--output", default=os.path.join(root, "build", "play", "stage"))
    parser.add_argument("--layout-dump", action="store_true",
                        help="write each shot's layout dumps beside it (Tests/EndToEnd/check_layout.py reads them)")
    parser.add_argument("extra", nargs="*", help="arguments for the player (for instance --window)")
    args = parser.parse_args()
    output_dir = os.path.abspath(args.output)
    window = "--window" in args.extra
    shot = os.path.join(output_dir, "result.png")
    wav = os.path.join(output_dir, "game.wav")
    log = os.path.join(output_dir, "game.log")
    peers = os.path.join(output_dir, "peers")
    # In a window a person plays at their own pace, so shots at a touch script's moments would
    # show whatever happens then: only the result screen, which the script waits for, is shot.
    feel = [] if window else [(os.path.join(output_dir, name + ".png"), what) for name, what in FEEL_SHOTS]
    os.makedirs(output_dir, exist_ok=True)
    # Files an earlier run left here would pass for this run's.
    for stale in [wav, log, os.path.join(output_dir, "push.log"), os.path.join(output_dir, "PlayerPrefs.txt")] + \
            with_dumps([shot] + [os.path.join(output_dir, name + ".png") for name, _ in FEEL_SHOTS]):
        if os.path.exists(stale):
            os.remove(stale)
    shutil.rmtree(peers, ignore_errors=True)
    extra = ["--audio-wav", wav] + list(args.extra)
    quiet = progress.QUIET
    if window:
        # In a window the pointer is the finger and the script only waits, so a person plays at
        # their own pace: each step may take a quarter of an hour.
        extra += ["--wait-limit", "900"]
        quiet = None
        print("play: in the window, click Stage, then the play button and the hint; swipe down then up to "
              "throw (mouse button held), ten frames; the result screen's button leads back to the lobby")
    work = tempfile.mkdtemp(prefix="korva-stage-")
    tools = os.path.join(root, "tools")

    def follow(steps, first):
        return lambda path: progress.Progress(path, steps, quiet=quiet, first=first)

    try:
        with on_interrupt():
            print("play: signing a new player up (the local peers: web API, downloads, game server)", flush=True)
            device = sign_up(tools, args.player, args.data, args.setup, args.tables, os.path.join(work, "sign-up"),
                             follow=follow(progress.sign_up_steps(), "the player starts for the sign-up"))
            # In a window the person throws: the script waits for no throw of the plan, only for the result.
            # The title shows the notice the peers serve before the lobby.
            script = after_notice(stage_script([] if window else PLAN, result_shot=shot, after=match_screen,
                                               feel_shots=[path for path, _ in feel[1:]] if feel else None),
                                  shot=feel[0][0] if feel else None)
            status, output, stage_run = play_stage(tools, args.player, args.data, args.setup, args.tables,
                                           os.path.join(work, "stage"), device, device[2], script,
                                           game_scenario=PLAY_SCENARIO, extra=extra,
                                           follow=follow(progress.stage_steps(USER), "the player starts for the stage"),
                                           layout_dump=args.layout_dump, poster=True)
    except KeyboardInterrupt:
        keep_logs(work, peers)
        shutil.rmtree(work, ignore_errors=True)
        print("play: stopped by Ctrl-C; every process of the run is stopped, its logs are in %s" % peers)
        return 130
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        keep_logs(work, peers)
        shutil.rmtree(work, ignore_errors=True)
        print(str(error)[-4000:])
        print("play: the run failed; the players' and peers' logs are in %s" % peers)
        return 1
    # What the push peer took and the preferences the run left, kept before the work folder goes.
    pushes = os.path.join(output_dir, "push.log")
    with open(pushes, "w", encoding="utf-8") as f:
        f.writelines(json.dumps(entry) + "\n" for entry in stage_run.push_registrations())
    prefs = os.path.join(output_dir, "PlayerPrefs.txt")
    saved = os.path.join(stage_run.home, "Korva", "korva-player", "PlayerPrefs.txt")
    if os.path.exists(saved):
        shutil.copyfile(saved, prefs)
    keep_logs(work, peers, skip=[os.path.join("stage", "player.log")])
    shutil.rmtree(work, ignore_errors=True)
    with open(log, "w", encoding="utf-8") as f:
        f.write(output)
    sheet = last_sheet(output)
    if status != 0 or sheet is None:
        print(output[-4000:])
        print("play: the game ended with status %d; its log is in %s" % (status, log))
        return status or 1
    print(sheet_text(*sheet))
    files = [(shot, "the stage's result screen")] + feel + [
        (wav, "the game's sound"), (log, "the game's log"), (pushes, "the push server's registrations"),
        (prefs, "the player's preferences"), (peers, "the sign-up's log and the local peers' logs")]
    tell_files(files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
