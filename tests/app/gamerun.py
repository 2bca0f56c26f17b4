"""What the checks that run the real game share: the environment of a
headless run and the verdict on what a check found."""

HEADLESS_ENV = {"SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "dummy", "PATH": "/usr/bin:/bin"}


def verdict(problems, success, output=None):
    """Prints the problems (after the game's output, when given) and answers 1,
    or prints `success` and answers 0: the check's exit status."""
    if problems:
        if output is not None:
            print(output)
        print("\n".join(problems))
        return 1
    print(success)
    return 0
