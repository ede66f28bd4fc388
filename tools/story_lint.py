#!/usr/bin/env python3
"""A quick lint for story files, for writers: run it after every edit.

    python3 tools/story_lint.py                  # every content/stories/*.json
    python3 tools/story_lint.py content/stories/scene1.json
    python3 tools/story_lint.py --walk 200      # also N random play-throughs per story

It checks what a writer most often breaks: block targets that do not exist,
variables used but not declared, texts without their English form, pictures
that are not drawn, scenes outside the build list, blocks nothing reaches,
blocks that stop without leading anywhere, checkpoints written under another
episode's key, and endings that record no level or a level that opens the
wrong episode. `kisah --check` is the full check; this one needs only Python.
Exit 0 clean, 1 warnings, 2 errors.
"""

import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(ROOT, "content")
# The level at which each episode from the second on opens; finishing episode k
# should record at least the level that opens episode k + 1.
THRESHOLDS = [7, 14, 21, 28, 34, 40, 46, 53, 59, 66, 73, 80, 86, 92, 99, 105, 112, 119, 126, 132,
              139, 146, 153, 159]
LONGEST_LINE = 120  # what the say panel shows in four lines of its font
DRESS_STYLES = {"casual", "jersey", "home", "school"}
SLOTS = {"background", "left", "center", "right"}


class Report:
    def __init__(self, path):
        self.path = os.path.relpath(path, ROOT)
        self.errors = 0
        self.warnings = 0

    def error(self, where, msg):
        self.errors += 1
        print(f"{self.path}:{where}: error: {msg}")

    def warn(self, where, msg):
        self.warnings += 1
        print(f"{self.path}:{where}: warning: {msg}")


def episode_of(name):
    if name == "scene_zevan":
        return 32
    m = re.fullmatch(r"scene(\d+)", name)
    return int(m.group(1)) - 1 if m else None


def sprite_exists(name):
    return os.path.isfile(os.path.join(CONTENT, "sprites", name + ".png"))


OPERAND = r"\s*([A-Za-z_][A-Za-z0-9_]*|-?\d+|'[^']*')\s*"
CLAUSE = re.compile(OPERAND + r"(==|!=|<=|>=|<|>)" + OPERAND)


def cond_vars(cond):
    """The variable names of a condition, or None when it does not parse."""
    names = []
    for clause in re.split(r"\b(?:and|or)\b", cond):
        m = CLAUSE.fullmatch(clause)
        if not m:
            return None
        names += [t for t in (m.group(1), m.group(3)) if re.fullmatch(r"[A-Za-z_]\w*", t)]
    return names


def check_text(rep, where, text):
    if isinstance(text, str):
        rep.warn(where, "text has no English form")
    elif isinstance(text, dict):
        for form in ("id", "en"):
            if not isinstance(text.get(form), str) or not text[form].strip():
                rep.error(where, f"text lacks its \"{form}\" form")
            elif len(text[form]) > LONGEST_LINE:
                rep.warn(where, f"the \"{form}\" form is {len(text[form])} characters; the say panel "
                                f"shows about {LONGEST_LINE}")
        extra = set(text) - {"id", "en"}
        if extra:
            rep.error(where, f"unknown text forms {sorted(extra)}")
    else:
        rep.error(where, "text must be a string or {\"id\", \"en\"}")


def lint(path, scenes):
    rep = Report(path)
    name = os.path.splitext(os.path.basename(path))[0]
    try:
        with open(path, encoding="utf-8") as f:
            story = json.load(f, object_pairs_hook=_no_duplicates)
    except (ValueError, OSError) as e:
        rep.error("", f"cannot read: {e}")
        return rep
    episode = episode_of(name)
    if story.get("episode") != episode:
        rep.error("/episode", f"is {story.get('episode')}, the scene name gives {episode}")
    if story.get("dressStyle") not in DRESS_STYLES:
        rep.error("/dressStyle", f"must be one of {sorted(DRESS_STYLES)}")
    if not isinstance(story.get("wardrobe", False), bool):
        rep.error("/wardrobe", "must be true or false")
    variables = story.get("variables", {})
    if "Lang" not in variables:
        rep.error("/variables", "\"Lang\" is not declared")
    blocks = story.get("blocks", {})
    if story.get("start") not in blocks:
        rep.error("/start", f"block \"{story.get('start')}\" does not exist")
    read, written, edges, levels = set(), set(), {}, {"success": [], "gameOver": []}

    def need_var(where, var, reading=True):
        if var not in variables:
            rep.error(where, f"variable \"{var}\" is not declared")
        (read if reading else written).add(var)

    def need_block(where, target, frm):
        if target not in blocks:
            rep.error(where, f"block \"{target}\" does not exist")
        edges.setdefault(frm, set()).add(target)

    for bname, cmds in blocks.items():
        ends = False
        level_value = None
        for i, c in enumerate(cmds):
            where = f"/blocks/{bname}/{i}"
            kind = next(iter(c), None)
            ends = kind in ("jump", "load", "end", "menu") or (kind == "if" and "else" in c)
            if kind == "say":
                check_text(rep, where + "/say", c["say"])
                if "picture" in c:
                    if not sprite_exists(c["picture"]):
                        rep.error(where + "/picture", f"sprite \"{c['picture']}\" does not exist")
                    if c.get("slot", "right") not in SLOTS - {"background"}:
                        rep.error(where + "/slot", f"unknown slot \"{c.get('slot')}\"")
            elif kind == "menu":
                if len(c["menu"]) < 2:
                    rep.error(where, "a menu needs two choices or more")
                for k, ch in enumerate(c["menu"]):
                    check_text(rep, f"{where}/menu/{k}/text", ch.get("text"))
                    need_block(f"{where}/menu/{k}/goto", ch.get("goto"), bname)
                    if "if" in ch:
                        names = cond_vars(ch["if"])
                        if names is None:
                            rep.error(f"{where}/menu/{k}/if", f"malformed condition \"{ch['if']}\"")
                        for v in names or []:
                            need_var(f"{where}/menu/{k}/if", v)
                if all("if" in ch for ch in c["menu"]):
                    rep.warn(where, "every choice has a condition; the menu may show none")
            elif kind == "jump":
                need_block(where + "/jump", c["jump"], bname)
            elif kind == "if":
                names = cond_vars(c["if"])
                if names is None:
                    rep.error(where + "/if", f"malformed condition \"{c['if']}\"")
                for v in names or []:
                    need_var(where + "/if", v)
                need_block(where + "/then", c.get("then"), bname)
                if "else" in c:
                    need_block(where + "/else", c["else"], bname)
            elif kind == "set":
                need_var(where + "/set", c["set"], reading=False)
                if "from" in c:
                    need_var(where + "/from", c["from"])
                if c["set"] == "level" and "value" in c:
                    level_value = c["value"]
            elif kind == "pref":
                key = c.get("key", "")
                if c["pref"] == "set":
                    if "var" in c:
                        need_var(where + "/var", c["var"])
                    m = re.fullmatch(r"SkipIntroBlock(\d+)", key)
                    if m and int(m.group(1)) != episode:
                        rep.error(where + "/key", f"checkpoint under episode {m.group(1)}, this is {episode}")
                    if key in ("CurrBlockName",) or m:
                        if c.get("value") not in blocks:
                            rep.error(where + "/value", f"checkpoint names no block: \"{c.get('value')}\"")
                elif c["pref"] == "get":
                    need_var(where + "/var", c.get("var"), reading=False)
                else:
                    rep.error(where + "/pref", "must be \"set\" or \"get\"")
            elif kind == "call":
                if "." not in c["call"]:
                    rep.error(where + "/call", "name a method as Type.Method")
                if "result" in c:
                    need_var(where + "/result", c["result"], reading=False)
            elif kind in ("show", "hide"):
                if kind == "show":
                    pic = c["show"]
                    if not sprite_exists(pic):
                        rep.error(where + "/show", f"sprite \"{pic}\" does not exist")
                if c.get("slot", c.get("hide")) not in SLOTS:
                    rep.error(where, f"unknown slot \"{c.get('slot', c.get('hide'))}\"")
            elif kind == "load":
                if c["load"] not in scenes:
                    rep.error(where + "/load", f"scene \"{c['load']}\" is not in the build list")
                if c["load"] == "gameSuccess":
                    levels["success"].append(level_value)
                elif c["load"] == "gameOver":
                    levels["gameOver"].append(level_value)
            elif kind in ("wait", "end"):
                pass
            else:
                rep.error(where, f"unknown command \"{kind}\"")
        if not ends:
            rep.warn(f"/blocks/{bname}", "ends without jump, load, menu or end: a dead end")

    # reachability from the start and from the checkpoints (a resume starts there)
    seen, todo = set(), [story.get("start")]
    while todo:
        b = todo.pop()
        if b in seen or b not in blocks:
            continue
        seen.add(b)
        todo.extend(edges.get(b, ()))
    for b in blocks:
        if b not in seen:
            rep.warn(f"/blocks/{b}", "no path reaches this block")
    for v in set(variables) - read - {"Lang"}:
        rep.warn("/variables", f"\"{v}\" is never read")
    text = json.dumps(story)
    if "gameSuccess" not in text or "gameOver" not in text:
        rep.warn("/blocks", "the story needs a success and a game-over ending")
    if '"CurrScoreLevel"' not in text:
        rep.error("/blocks", "no ending records \"CurrScoreLevel\"")
    if episode is not None and episode < len(THRESHOLDS):
        opens = THRESHOLDS[episode]
        for lv in levels["success"]:
            if lv is not None and lv < opens:
                rep.error("/blocks", f"success records level {lv}; the next episode opens at {opens}")
        for lv in levels["gameOver"]:
            if lv is not None and lv >= opens:
                rep.error("/blocks", f"game over records level {lv}, which opens the next episode")
    return rep


def _no_duplicates(pairs):
    out = {}
    for k, v in pairs:
        if k in out:
            raise ValueError(f"\"{k}\" is given twice")
        out[k] = v
    return out


def _compare(a, op, b):
    if type(a) is not type(b):
        return False
    return {"==": a == b, "!=": a != b, "<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b}[op]


def _holds(cond, env):
    def value(tok):
        if tok.startswith("'"):
            return tok[1:-1]
        if re.fullmatch(r"-?\d+", tok):
            return int(tok)
        return env[tok]

    result = None
    for part, joiner in zip(re.split(r"\b(?:and|or)\b", cond), [None] + re.findall(r"\b(and|or)\b", cond)):
        m = CLAUSE.fullmatch(part)
        here = _compare(value(m.group(1)), m.group(2), value(m.group(3)))
        result = here if joiner is None else (result and here if joiner == "and" else result or here)
    return result


def walk(path, runs, rng):
    """Random play-throughs: random choices, paid or refused calls, either language.
    Returns the blocks never reached and the endings seen."""
    with open(path, encoding="utf-8") as f:
        story = json.load(f)
    blocks = story["blocks"]
    reached, endings = set(), set()
    for _ in range(runs):
        env = dict(story["variables"])
        env["Lang"] = rng.choice(["id", "en"])
        block, steps = story["start"], 0
        while block and steps < 10000:
            reached.add(block)
            nxt = None
            for c in blocks[block]:
                steps += 1
                kind = next(iter(c))
                if kind == "set":
                    base = env[c["from"]] if "from" in c else env[c["set"]]
                    env[c["set"]] = c["value"] if "value" in c else base + c.get("add", 0)
                elif kind == "pref" and c["pref"] == "get":
                    env[c["var"]] = rng.choice([0, 0, 5, 30, 160])
                elif kind == "call" and "result" in c:
                    env[c["result"]] = rng.choice([0, 1])
                elif kind == "if":
                    nxt = c["then"] if _holds(c["if"], env) else c.get("else")
                elif kind == "menu":
                    shown = [ch for ch in c["menu"] if "if" not in ch or _holds(ch["if"], env)]
                    nxt = rng.choice(shown)["goto"]
                elif kind == "jump":
                    nxt = c["jump"]
                elif kind == "load":
                    endings.add(c["load"])
                    nxt = None
                    break
                elif kind == "end":
                    break
                if nxt:
                    break
            block = nxt
    return [b for b in blocks if b not in reached], sorted(endings)


def main(paths):
    with open(os.path.join(CONTENT, "build.json"), encoding="utf-8") as f:
        scenes = set(json.load(f)["scenes"])
    if not paths:
        folder = os.path.join(CONTENT, "stories")
        paths = sorted(os.path.join(folder, p) for p in os.listdir(folder) if p.endswith(".json"))
    errors = warnings = 0
    for p in paths:
        rep = lint(p, scenes)
        errors += rep.errors
        warnings += rep.warnings
    print(f"{len(paths)} stories: {errors} errors, {warnings} warnings")
    return 2 if errors else (1 if warnings else 0)


if __name__ == "__main__":
    args = sys.argv[1:]
    status = main([a for a in args if not a.startswith("--") and not a.isdigit()])
    if "--walk" in args:
        import random
        runs = int(args[args.index("--walk") + 1])
        folder = os.path.join(CONTENT, "stories")
        rng = random.Random(1)
        for p in sorted(os.listdir(folder)):
            missed, endings = walk(os.path.join(folder, p), runs, rng)
            print(f"{p}: endings {', '.join(endings)}; never reached: {', '.join(missed) or 'none'}")
    sys.exit(status)
