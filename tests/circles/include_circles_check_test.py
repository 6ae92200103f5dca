#!/usr/bin/env python3
"""The circle check on small trees: what a member defined in its class body
names is named by the header's file, and its declarations name nothing."""
import pathlib
import subprocess
import sys
import tempfile

check = sys.argv[1]

header = """#pragma once
class Form {
public:
    int shown() const { return shown_; }
    %s
private:
    int shown_ = 0;
};
"""
# The source that defines count(), which reads the header's inline shown().
counting = """#include "form/Form.h"
int Form::count() { return shown() + 1; }
"""

cases = [
    {"name": "an inline member's body names a method of a source that names the header's",
     "member": "int size() const { return count(); }\n    int count();",
     "circle": True},
    {"name": "a data member's initialiser names it",
     "member": "int count();\n    int counted_{count()};",
     "circle": True},
    {"name": "an inline constructor's brace initialiser names it",
     "member": "Form() : counted_{count()} {}\n    int count();\n    int counted_;",
     "circle": True},
    {"name": "a declaration names nothing",
     "member": "int count();\n    int size(int counted = 0) const;",
     "circle": False},
]

failures = 0
for case in cases:
    with tempfile.TemporaryDirectory() as tree:
        form = pathlib.Path(tree, "form")
        form.mkdir()
        (form / "Form.h").write_text(header % case["member"])
        (form / "FormCount.cpp").write_text(counting)
        run = subprocess.run([sys.executable, check, "form", tree], capture_output=True, text=True)
        found = run.returncode == 1 and "call circle of 2 files: form/Form.h form/FormCount.cpp" in run.stdout
        if found != case["circle"] or run.returncode not in (0, 1):
            failures += 1
            print("FAIL: %s (exit %d)\n%s%s" % (case["name"], run.returncode, run.stdout, run.stderr))
sys.exit(1 if failures else 0)
