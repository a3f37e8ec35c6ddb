"""What the pyodbc checks share: one line per check, and a connection as pyodbc makes it
without settings (text as UTF-16 both ways)."""
import sys

import pyodbc


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name + ("" if condition else ": " + str(detail)))
    if not condition:
        check.failed = True


check.failed = False


def connect(connection_string, **options):
    return pyodbc.connect(connection_string, autocommit=True, **options)


def run_group(groups):
    """Runs the group the command line names (CONNECTION_STRING GROUP); the exit status."""
    connection_string, group = sys.argv[1], sys.argv[2]
    groups[group](connection_string)
    return 1 if check.failed else 0
