#!/usr/bin/env python3
"""tools/function-lengths.py on small sources: what is a function, where it starts and where it ends."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "function-lengths.py")
loader_spec = importlib.util.spec_from_file_location("function_lengths", TOOL)
fl = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(fl)


def measure(source):
    """(name, first line, length) of every function of source, in the order they end."""
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(source)
    try:
        return [(name, line, length) for length, line, name in fl.functions_of(f.name)]
    finally:
        os.unlink(f.name)


class FunctionLengths(unittest.TestCase):
    def test_functions_found_and_measured(self):
        cases = [
            ("braces in literals and comments do not count",
             'int f() {\n    const char* s = "}{";  // }\n    char c = \'}\';\n    /* { */\n'
             '    const char* r = R"x(}")x";\n    return 1\'000;\n}\n',
             [("f", 1, 7)]),
            ("a preprocessor line is skipped",
             "#define OPEN {\nint g() {\n    return 0;\n}\n", [("g", 2, 3)]),
            ("constructor with an initialiser list, braced members included",
             "struct S {\n    int a, b;\n    S(int x)\n        : a(x), b{x} {\n        a = 1;\n    }\n};\n",
             [("S::S", 3, 4)]),
            ("templates of several parameters returning one of them",
             "template <typename F, typename Bits>\nF read(const unsigned char* p) {\n    return F{};\n}\n"
             "template <int N = 3>\nint n() { return N; }\n",
             [("read", 2, 3), ("n", 6, 1)]),
            ("a lambda and a local class count towards their function",
             "void outer() {\n    auto f = [](int x) {\n        return x;\n    };\n"
             "    struct Local {\n        ~Local() {}\n    } l;\n}\n",
             [("outer", 1, 8)]),
            ("initialisers are not functions",
             "namespace {\nconst auto k = [](int x) {\n    return x;\n};\nint table[2] = {1, 2};\n"
             "struct T {\n    int v{0};\n    std::function<void()> cb{};\n};\n}  // namespace\n",
             []),
            ("members, operators and qualified definitions",
             "namespace app {\nclass C {\n    bool operator()(int) const { return true; }\n"
             "    bool operator==(const C&) const { return true; }\n};\n}\n"
             "int app::C::size() const {\n    return 0;\n}\n",
             [("app::C::operator()", 3, 1), ("app::C::operator==", 4, 1), ("app::C::size", 7, 3)]),
            ("a test macro is named by its test",
             "TEST(Suite, Case) {\n    EXPECT_TRUE(true);\n}\n", [("TEST(Suite, Case)", 1, 3)]),
        ]
        for what, source, expected in cases:
            with self.subTest(what):
                self.assertEqual(measure(source), expected)

    def test_unbalanced_file_is_refused(self):
        for source in ("void f() {\n", "}\n"):
            with self.subTest(source):
                with self.assertRaises(ValueError):
                    measure(source)

    def test_max_fails_only_on_a_longer_function(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "a.cpp"), "w") as f:
                f.write("void f() {\n" + "    ;\n" * 4 + "}\n")  # six lines
            run = lambda limit: subprocess.run([sys.executable, TOOL, "--max", str(limit), d],
                                               capture_output=True, text=True)
            self.assertEqual(run(6).returncode, 0)
            over = run(5)
            self.assertEqual(over.returncode, 1)
            self.assertIn("a.cpp:1  f", over.stdout)


if __name__ == "__main__":
    unittest.main()
