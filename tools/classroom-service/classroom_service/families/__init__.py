"""The protocol families the service answers: one module a family, each registering itself.

Adding a family: write classroom_service/families/<family>.py with a class derived from
base.Family, marked @register, whose request handlers are marked @handles("<REQUEST_TYPE>", ...)
and whose control-port commands (if any) are marked @command("<name>"); then add its one
import line to classroom_service/families/__init__.py.
Nothing else changes: the message server reads the handlers from the table that Classroom
fills, the control port finds the commands there, and "room"/"set_room" reach the fields a
family lists in `settable`. See base.py for the helpers a family has (answer, notice,
refuse_unless_staff, ...).
"""

from .base import Classroom, FAMILIES, Lessons  # noqa: F401

# One line a family, in the order the service installs them.
from . import room  # noqa: F401,E402
from . import classstate  # noqa: F401,E402
from . import stage  # noqa: F401,E402
from . import player  # noqa: F401,E402
from . import chat  # noqa: F401,E402
from . import notices  # noqa: F401,E402
from . import courseware  # noqa: F401,E402
from . import reward  # noqa: F401,E402
from . import examination  # noqa: F401,E402
from . import video  # noqa: F401,E402
from . import publicclass  # noqa: F401,E402
from . import interactive  # noqa: F401,E402
from . import interactive_tools  # noqa: F401,E402
from . import interactive_spoken  # noqa: F401,E402
from . import interactive_questionnaire  # noqa: F401,E402
