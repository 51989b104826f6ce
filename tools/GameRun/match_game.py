#!/usr/bin/env python3
"""An online match of the real game between two players on one machine, against the local peers.

Two new players ("first" and "second") sign up against one web-API server, then the peers are
started once for the match and both players run at once, each with its own data copy,
XDG_DATA_HOME, XDG_CACHE_HOME and touch script: the lobby's "Random match", then the match
screen's play button, and each throw of its plan (PLAY_PLANS: strikes, spares and open frames)
once its game logs a turn. The game-server
peer pairs the two on the five-frame stage and referees the match. Once both result screens are
shot, both players are closed (SIGTERM).

From the command line (scripts/play.sh --match):

    match_game.py [--player P] [--data D] [--setup S] [--tables T] [--output DIR] [player arguments]

prints both players' score sheets, each one's result line and where the result screens and the
logs went. With --window each player plays in a window of its own, the mouse as the finger: the
scripts then only wait, up to a quarter of an hour a step, while two people play. There the
notice list names the stand-in peers' poster, which each title shows before the lobby (the
scripts close it by its OK button).

As a module (Tests/EndToEnd/check_match_pair.py): PLAYERS, STAGE, FRAMES, FEE, match_script,
sign_up_two, start_match."""
import argparse
import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import progress  # noqa: E402
import stage_game  # noqa: E402
from game_run import GameRun, keep_logs, on_interrupt, tell_files, with_dumps  # noqa: E402

# The match stage of the game's table set, its frames and the fee each player stakes.
STAGE = 2
FRAMES = 5
FEE = 100

# The two players by device name: their logins (sign-up order), user ids and throws. The first
# knocks the head pin's seven down then throws a gutter ball each frame; the second throws two
# gutter balls in the first frame and then as the first: the first wins by seven.
PLAYERS = {"first": ("K000001", 7, ["straight", "gutter"] * FRAMES),
           "second": ("K000002", 8, ["gutter", "gutter"] + ["straight", "gutter"] * (FRAMES - 1))}
TURNS = [(frame, roll) for frame in range(1, FRAMES + 1) for roll in (1, 2)]

# The match scripts/play.sh --match plays, to show the scoring: each player's strokes frame by
# frame. How a rack falls is not certain here: the lane also replays the other player's throws as
# they arrive, and a plan that counted on each rack's fall once waited for a turn that a rack
# fallen otherwise never gave. So the scripts never wait on a turn that a rack's fall decides: a frame's second stroke waits for the
# next turn of either player, and when a strike gave that turn to the other player the stroke
# falls on the lane while this player does not throw, which throws nothing. The last frame's two
# gutter balls leave no third ball to wait for. "light" fells a full rack: a strike first, a spare
# after a gutter ball; each player tries both more than once, so that a rack falling otherwise
# still leaves a strike and a spare to show; "straight" or a gutter ball and another make open frames.
PLAY_PLANS = {"first": [("light", "gutter"), ("gutter", "light"), ("light", "gutter"), ("gutter", "light"),
                        ("gutter", "gutter")],
              "second": [("gutter", "light"), ("light", "gutter"), ("gutter", "light"), ("straight", "gutter"),
                         ("gutter", "gutter")]}
# The wait of a stroke that goes to whoever throws next.
NEXT_TURN = None


def frame_plan(frames):
    """The strokes and turns of a plan frame by frame: each frame's first stroke at its first
    roll, its second at the next turn of either player, the last frame's at its two rolls."""
    strokes, turns = [], []
    for number, frame in enumerate(frames, 1):
        strokes += list(frame)
        last = number == len(frames)
        turns += [(number, 1), (number, 2) if last else NEXT_TURN]
    return strokes, turns

# The lobby's taps on the 320 x 480 touch screen (Content/Game/Start/make_lobby.py's layout
# (x, y) at 160 + x, 240 - y): the home screen's "Random match" (0, 80), then the match screen's
# play button (0, 0), whose tap ends on frame 51.
LOBBY_TAPS = ["0 wait phase LobbyPhase entered (1)", "20 0 began 160 160", "21 0 ended 160 160",
              "50 0 began 160 240", "51 0 ended 160 240"]

# The result screen's level bar logs its end, the last of the screen's timed moves.
BAR_STOPPED = "result level: bar at "
# What the match result phase logs once its menu, shown after the outcome banner, takes taps.
MENU_SHOWN = "MatchResultPhase: the result menu is shown"


class MatchError(Exception):
    pass


def match_script(strokes, user, plan, turns=TURNS, end="phase MatchResultPhase entered (1)", after=None):
    """The lobby's taps to the random match, then each throw of the plan once the game logs its
    turn (the player's (frame, roll), or NEXT_TURN: anyone's next), then the end wait; then the
    lines of after(frame) when given (they end the run), else a quit."""
    lines = list(LOBBY_TAPS)
    frame = 53
    for turn, stroke in zip(turns, plan):
        if turn is NEXT_TURN:
            lines.append("%d wait Game session: turn player " % frame)
        else:
            lines.append("%d wait Game session: turn player %d frame %d roll %d" % ((frame, user) + turn))
        frame += 30
        for offset, text in strokes[stroke]:
            lines.append("%d %s" % (frame + offset, text))
        frame += max(offset for offset, _ in strokes[stroke]) + 2
    lines.append("%d wait %s" % (frame, end))
    lines += after(frame + 1) if after else ["%d quit" % (frame + 60)]
    return "\n".join(lines) + "\n"


def shot_script(shot):
    """After the result phase: the shot once the level bar has stopped, then a wait for the lobby,
    which does not come (nobody leaves the result) before both players are closed."""
    return lambda frame: ["%d wait %s" % (frame, BAR_STOPPED), "%d screenshot %s" % (frame + 2, shot),
                          "%d wait phase LobbyPhase entered (2)" % (frame + 4)]


def sign_up_two(tools, player, data, setup, table_set, work, follow=None, **run_options):
    """Both players sign up against one web-API server: two accounts. Returns each one's device
    folders (by name), the accounts, each one's money and the web-API request types of the
    sign-ups. follow(name, log path), when given, follows each sign-up's log while it plays (a
    context manager); run_options: GameRun's network ones."""
    with GameRun(tools, player, data, setup, work, **run_options) as run:
        tables = stage_game.serve_tables(run, setup, table_set)
        run.start(tables=tables, table_version=stage_game.TABLE_VERSION)
        for name in PLAYERS:
            launched = run.launch(stage_game.SIGN_UP, frames=100000, extra=("--wait-limit", "60"), device=name)
            with (follow(name, launched.log) if follow else contextlib.nullcontext()):
                status, output = launched.finish(280)
            if status != 0:
                raise MatchError("%s's sign-up ended with status %d\n%s" % (name, status, output[-20000:]))
        signed = {name: run.device(name) for name in PLAYERS}
        sign_up_types = [p["type"] for p in run.web_posts()]
        with open(run.accounts, encoding="utf-8") as f:
            accounts = json.load(f)
    money = {login: accounts[login]["balance1"] for login in accounts}
    return signed, accounts, money, sign_up_types


def start_match(run, signed, accounts, money, setup, table_set, poster=False):
    """The peers for the match between the two, started once; each device's folders copied in.
    poster: the notice list names the stand-in peers' poster (stage_game.serve_poster), which
    each player's title then shows (launch_pair's notice closes it)."""
    # The game server names each player as the game names itself, by its login id (the lobby's
    # and the cards' name), not by the device names of this script.
    game_scenario = {"accounts": {login: {"userId": user, "name": login, "money": money[login]}
                                  for login, user, _ in PLAYERS.values()},
                     "frames": {str(STAGE): FRAMES}, "start": {"fee": FEE, "value": FEE}}
    tables = stage_game.serve_tables(run, setup, table_set)
    if poster:
        stage_game.serve_poster(run)
    run.start(tables=tables, table_version=stage_game.TABLE_VERSION, accounts=accounts, game_scenario=game_scenario)
    for name in PLAYERS:
        _, home, caches, _ = run.device(name)
        shutil.copytree(signed[name][1], home)
        shutil.copytree(signed[name][2], caches)
        stage_game.own_notices(run, setup, caches)


def launch_pair(run, shots, extra=(), wait_limit=300, window=False, plans=None, notice=False):
    """Both players started at once, each shooting its result screen into shots[name]. plans: by
    name, strokes frame by frame (as PLAY_PLANS) instead of PLAYERS' plans of two rolls a frame;
    notice: each title shows the poster first, closed by its OK button (stage_game.after_notice)."""
    launched = {}
    for name, (_, user, plan) in PLAYERS.items():
        turns = TURNS
        if plans:
            plan, turns = frame_plan(plans[name])
        script = match_script(stage_game.STROKES, user, plan, turns, after=shot_script(shots[name]))
        launched[name] = run.launch(stage_game.after_notice(script) if notice else script,
                                    frames=100000000 if window else 200000,
                                    extra=("--wait-limit", str(wait_limit)) + tuple(extra), device=name)
    return launched


def shot_written(path):
    """A PNG written whole (the player writes it a frame after the request)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return False
    return data.startswith(b"\x89PNG") and data.endswith(b"IEND\xaeB`\x82")


def both_logs(launched, first):
    """The named player's log, then the other's: each waits on the other, so a failure of one
    is read from both."""
    return "\n".join("---- %s's log ----\n%s" % (name, launched[name].output()[-15000:])
                     for name in [first] + [n for n in launched if n != first])


def wait_for_shots(launched, shots, limit):
    """Waits until every player's shot is written, up to limit seconds; a player that ends first
    or the time running out raises MatchError naming the player, with both players' logs."""
    deadline = time.monotonic() + limit
    while not all(shot_written(shot) for shot in shots.values()):
        for name, one in launched.items():
            if one.process.poll() is not None:
                raise MatchError("%s ended (status %d) before both result screens were shot\n%s"
                                 % (name, one.process.returncode, both_logs(launched, name)))
        if time.monotonic() > deadline:
            missing = [name for name, shot in shots.items() if not shot_written(shot)]
            raise MatchError("no result screen of %s within %d s\n%s" % (missing, limit,
                                                                       both_logs(launched, missing[0])))
        time.sleep(0.2)


def close_pair(launched, timeout=120):
    """Both players closed as a user closes the game (SIGTERM); returns their (status, output)."""
    for one in launched.values():
        if one.process.poll() is None:
            one.process.send_signal(signal.SIGTERM)
    return {name: one.finish(timeout) for name, one in launched.items()}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description="Plays an online match of the game between two players on one "
                                                 "machine against the local peers.")
    parser.add_argument("--player", default=os.path.join(root, "build", "korva-player"))
    parser.add_argument("--data", default=os.path.join(root, "build", "GameData"))
    parser.add_argument("--setup", default=os.path.join(root, "Content", "Game", "GameSetup.txt"))
    parser.add_argument("--tables", default=os.path.join(root, "build", "GameTables", str(stage_game.TABLE_VERSION)))
    parser.add_argument("--output", default=os.path.join(root, "build", "play", "match"))
    parser.add_argument("--layout-dump", action="store_true",
                        help="write each result shot's layout dumps beside it (Tests/EndToEnd/check_layout.py reads them)")
    parser.add_argument("extra", nargs="*", help="arguments for both players (for instance --window)")
    args = parser.parse_args()
    output_dir = os.path.abspath(args.output)
    os.makedirs(output_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="korva-match-")
    tools = os.path.join(root, "tools")
    window = "--window" in args.extra
    # Each player waits through the other's turns, which a loaded machine draws far below 60 frames
    # a second: a wait of two minutes ran out there while both players were still playing.
    # A player stuck on a step ends by its own wait limit, which ends the match; the whole match's
    # limit only bounds a run that keeps going, at a wait limit per turn of both players.
    wait_limit = 900 if window else 300
    limit = wait_limit * (len(TURNS) * 2 + 4)
    if window:
        print("play: two windows, one per player: in each, click Random match, then the play button; on your "
              "turn swipe down then up to throw (mouse button held), five frames each; the game closes once "
              "both result screens are up")
    shots = {name: os.path.join(output_dir, "match-%s.png" % name) for name in PLAYERS}
    logs = {name: os.path.join(output_dir, "match-%s.log" % name) for name in PLAYERS}
    peers = os.path.join(output_dir, "peers")
    # Files an earlier run left here would pass for this run's.
    for stale in with_dumps(list(shots.values())) + list(logs.values()):
        if os.path.exists(stale):
            os.remove(stale)
    shutil.rmtree(peers, ignore_errors=True)
    quiet = None if window else progress.QUIET

    def follow_sign_up(name, path):
        return progress.Progress(path, progress.sign_up_steps(), prefix="play: %s: " % name, quiet=quiet,
                                 first="signing up")

    try:
        with on_interrupt():
            print("play: two new players sign up (the local peers: web API, downloads, game server)", flush=True)
            signed, accounts, money, _ = sign_up_two(tools, args.player, args.data, args.setup, args.tables,
                                                     os.path.join(work, "sign-up"), follow=follow_sign_up)
            with GameRun(tools, args.player, args.data, args.setup, os.path.join(work, "match"),
                         layout_dump=args.layout_dump) as run:
                start_match(run, signed, accounts, money, args.setup, args.tables, poster=True)
                # In windows the people throw: the scripts wait for no turn of a plan, only for the end.
                plans = {name: [] for name in PLAYERS} if window else PLAY_PLANS
                launched = launch_pair(run, shots, args.extra, wait_limit, window, plans=plans, notice=True)
                silence = progress.Silence()
                followers = [progress.Progress(launched[name].log, progress.match_steps(user), prefix="play: %s: " % name,
                                               quiet=quiet, first="the player starts", silence=silence)
                             for name, (_, user, _) in PLAYERS.items()]
                with contextlib.ExitStack() as stack:
                    for follower in followers:
                        stack.enter_context(follower)
                    try:
                        wait_for_shots(launched, shots, limit)
                    finally:
                        results = close_pair(launched)
    except KeyboardInterrupt:
        keep_logs(work, peers)
        shutil.rmtree(work, ignore_errors=True)
        print("play: stopped by Ctrl-C; every process of the run is stopped, its logs are in %s" % peers)
        return 130
    except (MatchError, subprocess.TimeoutExpired) as error:
        keep_logs(work, peers)
        shutil.rmtree(work, ignore_errors=True)
        text = str(error)
        print(text)
        # The reason again last: the players' logs above it are long.
        print("play: the match did not finish: %s; the players' and peers' logs are in %s" % (text.splitlines()[0], peers))
        return 1
    keep_logs(work, peers, skip=[os.path.join("match", name, "player.log") for name in PLAYERS])
    shutil.rmtree(work, ignore_errors=True)
    for name, (_, output) in results.items():
        with open(logs[name], "w", encoding="utf-8") as f:
            f.write(output)
        user = PLAYERS[name][1]
        sheets = {}
        for line in output.splitlines():
            match = stage_game.SHEET.fullmatch(line)
            if match:
                sheets[int(match.group(1))] = line
        print("%s (player %d):" % (name, user))
        for player_id in sorted(sheets):
            sheet = stage_game.last_sheet(sheets[player_id])
            print("  player %d%s" % (player_id, " (you)" if player_id == user else ""))
            print("    " + stage_game.sheet_text(*sheet).replace("\n", "\n    "))
        for line in output.splitlines():
            if line.startswith("MatchResultPhase: ") and " winner " in line:
                print("  " + line)
    files = []
    for name in PLAYERS:
        files += [(shots[name], "the %s player's result screen" % name), (logs[name], "the %s player's game log" % name)]
    tell_files(files + [(peers, "the sign-ups' logs and the local peers' logs")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
