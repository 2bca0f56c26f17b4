"""Small helpers shared by the pipeline steps."""

import hashlib
import os
import tempfile


def write_if_changed(path, data):
    """Write bytes to path only when they differ, so unchanged outputs keep
    their timestamps and the build does not redo the steps that read them.
    Returns True when the file was (re)written."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as existing:
            if existing.read() == data:
                return False
    except FileNotFoundError:
        pass
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
    return True


def digest(*parts):
    """A short stable hash of texts and bytes (seeds, cache keys)."""
    h = hashlib.sha256()
    for part in parts:
        if isinstance(part, str):
            part = part.encode("utf-8")
        h.update(part)
        h.update(b"\0")
    return h.hexdigest()


def seed_of(*parts):
    """A 32-bit seed derived from names, so every random choice is fixed."""
    return int(digest(*parts)[:8], 16)
