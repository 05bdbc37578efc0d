#!/usr/bin/env python3
"""Lists the functions of the C++ sources by length, longest first.

A function's length is the number of lines from the line that names it to its closing brace, both
counted. A lambda, or a class defined inside a function, counts towards the function it is written in.

    tools/function-lengths.py                 every function of src/, longest first
    tools/function-lengths.py --top 20 src    the twenty longest
    tools/function-lengths.py --max 120       only those over 120 lines; exit status 1 if there are any

The sources are read by a small C++ tokeniser, not by a compiler: comments, string, character and raw
string literals, digit separators and preprocessor lines are skipped, so no brace inside them counts.
At namespace and class scope each opening brace is classified from the declaration before it: a
namespace, class, struct, union or enum; an initialiser (after "=", or a brace after a name); or a
function body (a parameter list before it, a constructor's initialiser list included). Inside a
function every brace only nests. The file must balance its braces; one that does not is reported and
fails the check, so a file the reader cannot follow never passes unmeasured.
"""

import argparse
import os
import re
import sys

EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")
PUNCT2 = {"::", "->", "&&", "||", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", "%=",
          "<<", "++", "--"}  # ">>" stays two tokens: it may close two template argument lists
TYPE_KEYWORDS = {"class", "struct", "union", "enum"}
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST"}
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
RAW_PREFIX = re.compile(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(')


class Token:
    __slots__ = ("text", "line")

    def __init__(self, text, line):
        self.text = text
        self.line = line


def tokenise(src):
    """The tokens of a C++ source that matter for its structure, each with its line (from 1)."""
    tokens = []
    i, n, line = 0, len(src), 1
    at_line_start = True
    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "#" and at_line_start:  # a preprocessor line, with its continuations
            while i < n and src[i] != "\n":
                if src[i] == "\\" and i + 1 < n and src[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        at_line_start = False
        if src.startswith("//", i):
            while i < n and src[i] != "\n":
                i += 1
            continue
        if src.startswith("/*", i):
            end = src.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += src.count("\n", i, end)
            i = end
            continue
        raw = RAW_PREFIX.match(src, i)
        if raw:
            close = ")" + raw.group(1) + '"'
            end = src.find(close, raw.end())
            end = n if end < 0 else end + len(close)
            line += src.count("\n", i, end)
            tokens.append(Token('""', line))
            i = end
            continue
        if c == '"' or c == "'":
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                j += 2 if src[j] == "\\" else 1
            tokens.append(Token('""', line))
            i = j + 1
            continue
        if c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit()):
            j = i + 1  # a number, with its digit separators and exponent signs
            while j < n and (src[j].isalnum() or src[j] in "._'" or
                             (src[j] in "+-" and src[j - 1] in "eEpP")):
                j += 1
            tokens.append(Token("0", line))
            i = j
            continue
        m = IDENT.match(src, i)
        if m:
            word = m.group(0)
            i = m.end()
            if word in ("u8", "u", "U", "L") and i < n and src[i] in "\"'":
                continue  # the prefix of a literal that follows
            if word == "operator":  # one token for the operator's name: operator(), operator==, ...
                j = i
                while j < n and src[j] in " \t":
                    j += 1
                if src.startswith("()", j):
                    word, i = "operator()", j + 2
                elif src.startswith("[]", j):
                    word, i = "operator[]", j + 2
                elif j < n and not src[j].isalnum() and src[j] not in "_(":
                    k = j
                    while k < n and src[k] not in "( \t\n":
                        k += 1
                    word, i = "operator" + src[j:k], k
            tokens.append(Token(word, line))
            continue
        two = src[i:i + 2]
        if two in PUNCT2:
            tokens.append(Token(two, line))
            i += 2
            continue
        tokens.append(Token(c, line))
        i += 1
    return tokens


def strip_templates(head):
    """The declaration head without its leading template<...> clauses."""
    k = 0
    while k < len(head) and head[k].text == "template":
        k += 1
        if k < len(head) and head[k].text == "<":
            depth = 0
            while k < len(head):
                t = head[k].text
                depth += 1 if t == "<" else -1 if t == ">" else 0
                k += 1
                if depth == 0:
                    break
    return head[k:]


def top_level(head):
    """(index, text) of the tokens of head outside parentheses and template argument lists."""
    out, parens, angles = [], 0, 0
    prev = None
    for k, tok in enumerate(head):
        t = tok.text
        if t == "(":
            if parens == 0 and angles == 0:
                out.append((k, t))
            parens += 1
        elif t == ")":
            parens = max(parens - 1, 0)
            if parens == 0 and angles == 0:
                out.append((k, t))
        elif parens == 0 and t == "<" and prev is not None and (IDENT.fullmatch(prev) or prev == "template"):
            angles += 1
        elif parens == 0 and t == ">" and angles > 0:
            angles -= 1
        elif parens == 0 and angles == 0:
            out.append((k, t))
        prev = t
    return out


def classify(head, prev_text):
    """What an opening brace after the declaration head opens: 'scope', 'init' or 'function'."""
    words = [t.text for t in head]
    if words.count("(") > words.count(")"):
        return "init"  # inside an expression's parentheses: a lambda or a braced argument
    if "namespace" in words or (words[:1] == ["extern"] and words[1:2] == ['""']):
        return "scope"
    body = strip_templates(head)
    top = top_level(body)
    texts = [t for _, t in top]
    if not texts:
        return "init"  # a brace on its own: an initialiser list or a block
    lead = [t for t in texts if t not in ("typedef", "inline", "static", "constexpr", "[", "]")]
    if lead and lead[0] in TYPE_KEYWORDS and "(" not in texts:
        return "scope"
    if "(" not in texts:
        return "init"
    first_paren = texts.index("(")
    if "=" in texts[:first_paren]:
        return "init"  # "x = f(...) {" does not occur; a lambda initialising a variable does
    # A constructor's initialiser list: "Name(...) : a(x), b{y} {": a brace after a name
    # initialises that member; the body follows a ")" or a "}".
    after = texts[first_paren:]
    if ":" in after and ")" in after and after.index(")") < after.index(":"):
        return "function" if prev_text in (")", "}") else "init"
    return "function"


def function_name(head, scope_names):
    """The name a function is declared with, qualified by the classes it is defined in, and its line."""
    body = strip_templates(head)
    for k, t in top_level(body):
        if t != "(" or k == 0:
            continue
        last = body[k - 1]
        if not (IDENT.fullmatch(last.text) or last.text.startswith("operator")):
            return "?", last.line
        name, j = last.text, k - 2
        if j >= 0 and body[j].text == "~":
            name, j = "~" + name, j - 1
        while j >= 1 and body[j].text == "::" and IDENT.fullmatch(body[j - 1].text):
            name, j = body[j - 1].text + "::" + name, j - 2
        if name in TEST_MACROS:  # TEST(Suite, Name): the test's own name
            close = next((m for m in range(k, len(body)) if body[m].text == ")"), len(body))
            name += "(" + " ".join(x.text for x in body[k + 1:close]).replace(" ,", ",") + ")"
        return "::".join(scope_names + [name]), last.line
    return "?", head[0].line


def scope_name(head):
    """The name of the namespace or class a scope brace opens, or "" when it has none."""
    body = strip_templates(head)
    words = [t.text for t in body]
    for k, w in enumerate(words):
        if w in TYPE_KEYWORDS or w == "namespace":
            rest = [x for x in words[k + 1:] if x not in ("class", "struct")]
            if rest and IDENT.fullmatch(rest[0]) and rest[0] not in ("final",):
                name = rest[0]
                j = k + 2
                while j + 1 < len(words) and words[j] == "::" and IDENT.fullmatch(words[j + 1]):
                    name += "::" + words[j + 1]
                    j += 2
                return name
            return ""
    return ""


def functions_of(path):
    """Yields (length, line, name) for every function defined in the file; raises ValueError when the
    file's braces do not balance."""
    with open(path, encoding="utf-8", errors="replace") as f:
        tokens = tokenise(f.read())
    stack = []  # one entry per open brace: (kind, name, start line)
    head = []
    prev_text = None
    for tok in tokens:
        t = tok.text
        in_function = any(kind == "function" for kind, _, _ in stack)
        if t == "{":
            if in_function:
                stack.append(("block", "", 0))
            elif stack and stack[-1][0] == "init":
                stack.append(("init", "", 0))
            else:
                kind = classify(head, prev_text) if head else "init"
                names = [name for k, name, _ in stack if k == "scope" and name]
                if kind == "function":
                    name, line = function_name(head, [n for n in names if n])
                    stack.append(("function", name, line))
                elif kind == "scope":
                    stack.append(("scope", scope_name(head), 0))
                else:
                    stack.append(("init", "", 0))
                    prev_text = t
                    continue  # the declaration goes on after the initialiser
            head = []
        elif t == "}":
            if not stack:
                raise ValueError(f"line {tok.line}: a closing brace without an opening one")
            kind, name, line = stack.pop()
            if kind == "function":
                yield tok.line - line + 1, line, name
            if kind != "init":
                head = []
        elif t == ";":
            if not (stack and stack[-1][0] == "init"):
                head = []
        elif not in_function:
            if not (stack and stack[-1][0] == "init"):
                head.append(tok)
        prev_text = t
    if stack:
        raise ValueError(f"{len(stack)} brace(s) left open at the end")


def source_files(paths):
    for p in paths:
        if os.path.isdir(p):
            for root, dirs, files in os.walk(p):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(EXTENSIONS):
                        yield os.path.join(root, name)
        else:
            yield p


def main():
    parser = argparse.ArgumentParser(description="Lists C++ functions by length, longest first.")
    parser.add_argument("paths", nargs="*", default=["src"], help="files or folders (default: src)")
    parser.add_argument("--max", type=int, help="list only functions longer than this; fail if there are any")
    parser.add_argument("--top", type=int, help="list only this many")
    args = parser.parse_args()

    rows, unread = [], []
    for path in source_files(args.paths):
        try:
            rows.extend((length, os.path.relpath(path), line, name) for length, line, name in functions_of(path))
        except ValueError as e:
            unread.append(f"{os.path.relpath(path)}: {e}")
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    if args.max is not None:
        rows = [r for r in rows if r[0] > args.max]
    if args.top is not None:
        rows = rows[: args.top]
    for length, path, line, name in rows:
        print(f"{length:5d}  {path}:{line}  {name}")
    for text in unread:
        print(f"function-lengths: cannot follow {text}", file=sys.stderr)

    if args.max is not None:
        if rows or unread:
            print(f"function-lengths: {len(rows)} function(s) over {args.max} lines, {len(unread)} file(s) "
                  "not read", file=sys.stderr)
            return 1
        print(f"function-lengths: every function in {' '.join(args.paths)} is at most {args.max} lines")
    return 1 if unread else 0


if __name__ == "__main__":
    sys.exit(main())
