# Where the art generator reads and writes.
import json, os, subprocess
HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, '..', '..', 'assets'))
# The looks that build.py writes and merge.py folds into assets/sprites.json.
LOOKS = os.path.join(os.environ.get('TMPDIR', '/tmp'), 'vaultbreak-looks.json')
# The shape recipes the art replaced: their boxes place each picture where its
# recipe stood, so pivots and collider fits stay as they were.
RECIPES_COMMIT = '494d4a9'

def old_sprites():
    text = subprocess.run(['git', '-C', HERE, 'show', RECIPES_COMMIT + ':assets/sprites.json'],
                          check=True, capture_output=True, text=True).stdout
    return json.loads(text)
