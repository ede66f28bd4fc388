#!/usr/bin/env python3
"""Writes content/scenes/wardrobe.json: the wardrobe screen, its four boxes of three rows, the
tabs, the briefing panel and the character (a copy of the template wardrobe/PlayerFigure).

The rows repeat twelve times, so the scene is generated; edit this file and run it again.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes", "wardrobe.json")
J=json.dumps
PLUM="#4A2545"
def obj(name, rect=None, comps=None, children=None, active=None):
    o={"name":name}
    if active is not None: o["active"]=active
    if rect: o["rect"]=rect
    if comps: o["components"]=comps
    if children: o["children"]=children
    return o
def text(t, size=32, color=PLUM, bold=True, **kw):
    c={"type":"Text","text":t,"fontSize":size,"color":color}
    if bold: c["bold"]=True
    c.update(kw); return c
styles=["Casual","Jersey","Home","School"]
boxes=["BoxCasual","BoxJersey","BoxHome","BoxSchool"]
rows=[("NavigationHair","Rambut","wardrobe_hair"),("NavigationOutfit","Baju","wardrobe_outfit"),("NavigationJacket","Aksesoris","wardrobe_accessory")]
def row(tab, slot):
    f=tab*3+slot
    name,label,key=rows[slot]
    return obj(name, {"anchor":[0.5,0],"position":[0,58+slot*102],"size":[640,96]}, None, [
        obj("Thumbnail", {"anchor":[0,0.5],"position":[56,0],"size":[96,96]},
            [{"type":"Image","sprite":"ui/panel"},{"type":"Button","onClick":[{"target":"You","call":"FeatureManager.SetCurrent","args":[f]}]}],
            [obj("FeatureImage",{"stretch":True,"size":[-16,-16]},[{"type":"Image","preserveAspect":True,"raycastTarget":False}])]),
        obj("Name", {"anchor":[0,0.5],"position":[178,0],"size":[150,60]}, [text(label,25,wrap=False),{"type":"LocalizedText","key":key}]),
        obj("Previous", {"anchor":[0,0.5],"position":[290,0],"size":[76,76]}, [{"type":"Image","sprite":"wardrobe/arrow_left"},{"type":"Button"}]),
        obj("Text", {"anchor":[0,0.5],"position":[364,0],"size":[72,60]}, [text("#1",32)]),
        obj("Next", {"anchor":[0,0.5],"position":[438,0],"size":[76,76]}, [{"type":"Image","sprite":"wardrobe/arrow_right"},{"type":"Button"}]),
        obj("BuyOrWear", {"anchor":[0,0.5],"position":[558,0],"size":[176,80]}, [{"type":"Image","sprite":"ui/button_secondary"},{"type":"Button"}],
            [obj("Label",{"stretch":True,"position":[0,-4]},[text("Pakai",23,"#FFFFFF",wrap=False)])]),
    ])
def box(tab):
    return obj(boxes[tab], {"anchor":[0.5,0],"position":[0,914],"size":[680,324]}, [{"type":"Image","sprite":"ui/panel"}],
        [obj("NavigationContainer",{"stretch":True},None,[row(tab,s) for s in range(3)])], active=(tab==0))
def tab(t):
    return obj("Tab"+styles[t], {"anchor":[0.5,0],"position":[-255+170*t,712],"size":[160,72]},
        [{"type":"Image","sprite":"ui/button"},{"type":"Button","onClick":[{"target":"Canvas","call":"UiManager.SetTab","args":[t]}]}],
        [obj("Label",{"stretch":True,"position":[0,-4]},[text(styles[t],30,"#FFFFFF",wrap=False)])])
def balance(name, icon, idx, x):
    ch=[obj("Icon",{"anchor":[0.16,0.5],"size":[56,56]},[{"type":"Image","sprite":icon}]),
        obj("Amount",{"anchor":[0.58,0.5],"size":[150,60]},[text("0",40),{"type":"CurrencyBallance","currencyIndex":idx}])]
    if idx==1:
        ch.append(obj("Plus",{"anchor":[1,0.5],"position":[-6,0],"size":[60,60]},[{"type":"Image","sprite":"wardrobe/plus"},{"type":"Button"},
            {"type":"ButtonOpenDialog","dialogType":"ShopDiamond","dialogShow":"REPLACE_CURRENT"}]))
    return obj(name,{"anchor":[x,0.5],"size":[250,72]},[{"type":"Image","sprite":"ui/panel"}],ch)
ui = {"type":"UiManager",
      "BoxCasual":"Canvas/BoxCasual","BoxJersey":"Canvas/BoxJersey","BoxHome":"Canvas/BoxHome","BoxSchool":"Canvas/BoxSchool",
      "ButtonTabCasual":"Canvas/Tabs/TabCasual","ButtonTabJersey":"Canvas/Tabs/TabJersey","ButtonTabHome":"Canvas/Tabs/TabHome","ButtonTabSchool":"Canvas/Tabs/TabSchool",
      "selectedColor":"#FFFFFF","unselectedColor":"#B9A7C2","selectedTab":0,
      "BgInfo":"Briefing","TitleInfo":"Briefing/Panel/Title","DescriptionInfo":"Briefing/Panel/Description",
      "buttons":["Canvas/%s/NavigationContainer/%s/Thumbnail"%(boxes[f//3],rows[f%3][0]) for f in range(12)]}
parts=["YouHair","YouOutfit","YouJacket","YouHairJersey","YouOutfitJersey","YouJacketJersey","YouHairHome","YouOutfitHome","YouJacketHome","YouHairSchool","YouOutfitSchool","YouJacketSchool"]
for p in parts: ui[p+"Obj"]="You/"+p
canvas = obj("Canvas",{"stretch":True},[ui],[
    obj("Background",{"stretch":True},[{"type":"Image","sprite":"backgrounds/wardrobe"}]),
    obj("TopBar",{"anchor":[0.5,0],"position":[0,60],"size":[700,80]},None,[
        obj("Back",{"anchor":[0,0.5],"position":[48,0],"size":[84,84]},[{"type":"Image","sprite":"ui/back"},{"type":"Button"},{"type":"ButtonGotoScene","sceneIndex":2}]),
        balance("Coins","icons/coin",0,0.42), balance("Diamonds","icons/diamond",1,0.8)]),
    obj("Tabs",{"stretch":True},None,[tab(t) for t in range(4)]),
] + [box(t) for t in range(4)] + [
    obj("StartButton",{"anchor":[0.5,0],"position":[0,1128],"size":[420,92]},
        [{"type":"Image","sprite":"ui/button"},{"type":"Button","onClick":[{"target":"Canvas/StartButton","call":"SceneChanger.SceneStory"}]},{"type":"SceneChanger"}],
        [obj("Label",{"stretch":True,"position":[0,-5]},[text("Mulai Cerita",42,"#FFFFFF"),{"type":"LocalizedText","key":"wardrobe_start"}])])
])
# Figure at scale 1.22: 366x561, top at 108; the bottom 100 units stay free for a banner.
fig={"template":"wardrobe/PlayerFigure","name":"You","rect":{"anchor":[0.5,0],"pivot":[0.5,0],"position":[0,108],"size":[366,561]},
     "set":{"@PlayerFigure.dressOnStart":False,"Body@Image.sprite":"player/smile"}}
briefing=obj("Briefing",{"stretch":True},[{"type":"Image","sprite":"ui/overlay","color":"#00000099"}],[
    obj("Panel",{"anchor":[0.5,0.5],"size":[640,700]},[{"type":"Image","sprite":"ui/panel"}],[
        obj("Heading",{"anchor":[0.5,0],"position":[0,70],"size":[560,40]},[text("Episode ini",26,"#7C4C74",bold=False),{"type":"LocalizedText","key":"wardrobe_this_episode"}]),
        obj("Title",{"anchor":[0.5,0],"position":[0,125],"size":[560,70]},[text("Judul",46)]),
        obj("Description",{"anchor":[0.5,0],"position":[0,360],"size":[540,330]},[text("",28,bold=False)]),
        obj("Close",{"anchor":[0.5,1],"position":[0,-90],"size":[320,100]},
            [{"type":"Image","sprite":"ui/button"},{"type":"Button","onClick":[{"target":"Canvas","call":"UiManager.CloseBriefing"}]}],
            [obj("Label",{"stretch":True,"position":[0,-5]},[text("Ganti Outfit",38,"#FFFFFF"),{"type":"LocalizedText","key":"wardrobe_change_outfit"}])])])], active=False)
# the back key closes the briefing in front first, then goes back to the episode map
back={"name":"BackKey","components":[{"type":"BackKey","backScene":"selectEpisode","panels":["Briefing"]}]}
scene={"objects":[back,"__SC__",canvas,fig,briefing,"__DR__"]}
def dump(o, ind=0):
    # readable: objects one per line for leaves
    s=J(o)
    if len(s)<150: return s
    pad='  '*(ind+1)
    if isinstance(o,dict):
        return '{\n'+',\n'.join(pad+J(k)+': '+dump(v,ind+1) for k,v in o.items())+'\n'+'  '*ind+'}'
    if isinstance(o,list):
        return '[\n'+',\n'.join(pad+dump(v,ind+1) for v in o)+'\n'+'  '*ind+']'
    return s
out=dump(scene).replace('"__SC__"','{"template": "shell/SceneController"}').replace('"__DR__"','{"template": "ui/DialogRoot"}')
open(OUT, 'w').write(out+'\n')
