"""A person at pyodbc: connects with autocommit on (so that no transaction holds the place),
reads, pauses, then inserts the round's number and prints how many rows of that round there
are ("rows 1" when the insert was served on the session).

usage: pyodbc_person.py CONNECTION_STRING PAUSE_SECONDS ROUND
"""
import sys
import time

import pyodbc


def main(connection_string, pause, round_number):
    cnxn = pyodbc.connect(connection_string, timeout=30, autocommit=True)
    cur = cnxn.cursor()
    cur.execute("CREATE TABLE IF NOT EXISTS Pausen (Runde INTEGER)")
    cur.execute("SELECT count(*) FROM Typen").fetchone()
    time.sleep(pause)
    cur.execute("INSERT INTO Pausen VALUES (?)", round_number)
    print("rows", cur.execute("SELECT count(*) FROM Pausen WHERE Runde = ?", round_number).fetchone()[0])


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]), int(sys.argv[3]))
