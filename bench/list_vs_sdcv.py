#!/usr/bin/env python3
# list_vs_sdcv.py -- whole-process figures over about a hundred
# dictionaries: `quillex list` against `sdcv -l`, and `quillex search --all`
# against `sdcv -n -e` (a word found in every dictionary and one found in
# none, each with and without --no-deinflect), in the same run. The dictionaries are made by
# make_many_stardicts.py (100 StarDicts of 300 to 300,000 headwords, every
# third with a .syn) plus the sample glossary's MDict and DSL files. Each
# command runs once first (offset files and indexes are written then, and
# the files are in the page cache), then the two tools alternate; the
# median wall time and the largest peak memory (max RSS, read by
# /usr/bin/time in a run of its own) of each count.
# Usage: list_vs_sdcv.py <quillex> <glossary sample folder> [runs]
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(cmd, env):
    """Wall seconds and max RSS (KiB) of one whole process. The time is
    taken of the command alone; the memory through /usr/bin/time in a
    second run (a child's peak would otherwise count this interpreter's
    pages from before the exec)."""
    quiet = [(os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0),
             (os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)]
    t0 = time.perf_counter()
    pid = os.posix_spawnp(cmd[0], cmd, env, file_actions=quiet)
    os.waitpid(pid, 0)
    wall = time.perf_counter() - t0
    with tempfile.NamedTemporaryFile("r") as f:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", f.name] + cmd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env)
        rss = int(f.read().strip().splitlines()[-1] or 0)
    return wall, rss


def pair(a, b, env, runs):
    run(a, env)
    run(b, env)
    ta, tb, ma, mb = [], [], 0, 0
    for _ in range(runs):
        t, m = run(a, env)
        ta.append(t)
        ma = max(ma, m)
        t, m = run(b, env)
        tb.append(t)
        mb = max(mb, m)
    ta.sort()
    tb.sort()
    return ta[len(ta) // 2], tb[len(tb) // 2], ma, mb


def main():
    tool, glossary = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    if not shutil.which("sdcv") or not os.path.exists("/usr/bin/time"):
        sys.exit("needs sdcv and /usr/bin/time")
    work = tempfile.mkdtemp()
    try:
        dicts = os.path.join(work, "dicts")
        subprocess.check_call([sys.executable, os.path.join(HERE, "make_many_stardicts.py"), dicts, "100"])
        for part in ("mdict", "dsl"):
            if os.path.isdir(os.path.join(glossary, part)):
                os.makedirs(os.path.join(dicts, part), exist_ok=True)
                for name in os.listdir(os.path.join(glossary, part)):
                    if name.endswith((".mdx", ".mdd", ".dsl")):
                        shutil.copy(os.path.join(glossary, part, name), os.path.join(dicts, part))
        # The tool runs from a copy, as an installed one does: the file the
        # linker has just written starts measurably slower from the page
        # cache than a copy of it (its page faults cost more).
        shutil.copy(tool, os.path.join(work, "quillex"))
        tool = os.path.join(work, "quillex")
        env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CACHE_HOME=os.path.join(work, "cache"))
        os.makedirs(env["HOME"])
        out = subprocess.run([tool, "list", "--dicts", dicts], capture_output=True, text=True, env=env).stdout
        print("dictionaries: %d (100 StarDicts, MDict and DSL); median of %d runs, tools alternating"
              % (len(out.splitlines()), runs))
        print("%-44s %10s %10s" % ("command", "ms", "max RSS MB"))
        rows = []
        q, s, mq, ms = pair([tool, "list", "--dicts", dicts], ["sdcv", "-l", "--data-dir", dicts], env, runs)
        print("%-44s %10.2f %10.1f" % ("quillex list", q * 1e3, mq / 1024))
        print("%-44s %10.2f %10.1f" % ("sdcv -l (reference)", s * 1e3, ms / 1024))
        rows.append("list: time %.2fx sdcv (target at most 2x): %s; memory %.2fx (target at most 4x): %s"
                    % (q / s, "met" if q <= 2 * s else "NOT met", mq / ms, "met" if mq <= 4 * ms else "NOT met"))
        # search --all with a word every dictionary holds and with one none
        # holds (for which the matching layer also looks for suggestions),
        # each with the matching layer's deinflection and without it (the
        # cost of opening and searching the dictionaries alone).
        for word, what in (("apple", "found"), ("qqqzzxq", "found nowhere")):
            s = None
            for extra in ([], ["--no-deinflect"]):
                cmd = [tool, "search", "--dicts", dicts, "--all", "--method", "exact"] + extra + [word]
                q, s1, mq, ms = pair(cmd, ["sdcv", "-n", "-e", "--data-dir", dicts, word], env, max(5, runs // 3))
                label = "quillex search --all --method exact %s%s" % ("".join(x + " " for x in extra), word)
                print("%-44s %10.2f %10.1f" % (label[:44], q * 1e3, mq / 1024))
                print("%-44s %10.2f %10.1f" % ("sdcv -n -e %s (reference)" % word, s1 * 1e3, ms / 1024))
                rows.append("search --all, a word %s%s: %.2fx faster than sdcv (target at least 10x): %s"
                            % (what, ", --no-deinflect" if extra else "", s1 / q, "met" if s1 >= 10 * q else "NOT met"))
        for r in rows:
            print(r)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
