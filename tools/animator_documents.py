"""Builders for animator controller documents (assets/Animators/*.controller.json), shared by the
player's, the racers' and the bots' content scripts."""


def parameters(bools, floats, triggers):
    return ([{"name": n, "type": "bool", "default": False} for n in bools] +
            [{"name": n, "type": "float", "default": 0} for n in floats] +
            [{"name": n, "type": "trigger"} for n in triggers])


def cond(parameter, mode="if"):
    return {"parameter": parameter, "mode": mode, "threshold": 0}


def to(state, conditions, duration=0.15):
    """A transition taken as soon as `conditions` hold."""
    return {"to": state, "hasExitTime": False, "duration": duration, "fixedDuration": True,
            "conditions": conditions}


def after(state, duration=0.1):
    """A transition taken when the state's clip has played once."""
    return {"to": state, "hasExitTime": True, "exitTime": 1, "duration": duration, "fixedDuration": True}


def state(name, length, loop=True, transitions=None, events=None):
    s = {"name": name, "length": length, "loop": loop}
    if events:
        s["events"] = events
    if transitions:
        s["transitions"] = transitions
    return s


def controller(name, params, default_state, states, any_state):
    """One base layer; transitions from any state never re-enter the state they leave from."""
    for t in any_state:
        t["canTransitionToSelf"] = False
    return {"name": name, "parameters": params, "layers": [
        {"name": "Base Layer", "weight": 1, "defaultState": default_state, "states": states,
         "anyStateTransitions": any_state}]}
