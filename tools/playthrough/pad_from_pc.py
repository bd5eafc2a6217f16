# Turns the keyboard playthrough (pc.txt) into a draft of the controller's
# (pad.txt): W/A/S/D to the left stick, E to A, the left mouse button to the
# right trigger, the pointer to the right stick's way from the middle. The menu
# and the pipe puzzle are left out, to be written by hand with the d-pad.
#   python3 tools/playthrough/pad_from_pc.py [LAST_FRAME [SHIFT]] > draft.txt
# LAST_FRAME stops the draft there; SHIFT moves what follows the puzzle.
import math, os, sys
SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'data', 'playthrough', 'pc.txt')
CUT=int(sys.argv[1]) if len(sys.argv)>1 else 10830
SKIP=[(400,599),(3190,3245)]   # the menu and the pipes: written by hand
SHIFT_AFTER=3245; SHIFT=int(sys.argv[2]) if len(sys.argv)>2 else 0
out=[]
stick={'W':('LeftY',1),'S':('LeftY',-1),'A':('LeftX',-1),'D':('LeftX',1)}
for raw in open(SRC):
    line=raw.rstrip('\n')
    body=line.split('#')[0].split()
    if not body:
        out.append((None,line)); continue
    f=int(body[0])
    if f>CUT: break
    if any(a<=f<=b for a,b in SKIP): continue
    g=f+SHIFT if f>SHIFT_AFTER else f
    verb=body[1]
    if verb in('down','up') and body[2] in stick:
        ax,v=stick[body[2]]
        out.append((g,'%d pad axis %s %s'%(g,ax,(v if verb=='down' else 0))))
    elif verb in('down','up') and body[2]=='E':
        out.append((g,'%d pad %s A'%(g,verb)))
    elif verb in('down','up') and body[2]=='Mouse0':
        out.append((g,'%d pad axis RightTrigger %d'%(g,1 if verb=='down' else 0)))
    elif verb=='pointer':
        x,y=float(body[2])-640,float(body[3])-360
        n=math.hypot(x,y)
        if n==0: continue
        out.append((g,'%d pad axis RightX %s'%(g,repr(round(x/n,4)))))
        out.append((g,'%d pad axis RightY %s'%(g,repr(round(y/n,4)))))
    else:
        raise SystemExit('unhandled: '+line)
for f,l in out: print(l)
