# Writes the level HUD and the level objects (director, manager, level roots, spawns, siren,
# backup waves) of the campaign scenes: python3 tools/level_hud.py Desert|City prints the
# objects that follow the player in content/scenes/Map1.json or Map2.json.
import json

def rt(x, y, w, h, ax=0, ay=0, px=0.5, py=0.5):
    return {"type": "RectTransform", "anchorMin": [ax, ay], "anchorMax": [ax, ay], "pivot": [px, py],
            "anchoredPosition": [round(x, 1), round(y, 1)], "sizeDelta": [round(w, 1), round(h, 1)]}

def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

def obj(name, comps=None, children=None, id=None, active=True):
    o = {}
    if id: o["id"] = id
    o["name"] = name
    if not active: o["active"] = False
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def text(name, s, size, x, y, w, h, color="#FFFFFF", align=None, id=None, ax=0, ay=0, px=0.5, py=0.5):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "raycastTarget": False}
    if align: t["alignment"] = align
    return obj(name, [rt(x, y, w, h, ax, ay, px, py), t], id=id)

def icon(name, sprite, x, y, size, color="#FFFFFF", ax=0, ay=0, id=None):
    return obj(name, [rt(x, y, size, size, ax, ay), {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False, "preserveAspect": True}], id=id)

def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None: c["argument"] = arg
    return c

def round_button(name, sprite, label, x, y, size, press=None, release=None, click=None, id=None,
                 color="#161B21A0", active=True, icon_color="#FFFFFF", ax=0, ay=0):
    b = {"type": "Button"}
    if press: b["onPress"] = press
    if release: b["onRelease"] = release
    if click: b["onClick"] = click
    c = size / 2
    kids = [icon("Icon", sprite, c, c - size * 0.08 if label else c, size * (0.46 if label else 0.56), icon_color)]
    if label:
        kids.append(text("Label", label, max(15, int(size * 0.15)), c, c + size * 0.29, size, size * 0.22, "#FFFFFFE0"))
    return obj(name, [rt(x, y, size, size, ax, ay), {"type": "Image", "sprite": "circle", "color": color}, b],
               kids, id=id, active=active)

def panel_button(name, sprite, label, x, y, w, h, click, color="#C8782A", id=None):
    return obj(name, [rt(x, y, w, h), {"type": "Image", "color": color}, {"type": "Button", "onClick": click}],
               [icon("Icon", sprite, h / 2 + 2, h / 2, h * 0.5),
                text("Label", label, 28, w / 2 + h / 2 + 2, h / 2, w - h - 4, h, "#FFFFFF")], id=id)

def shade():
    return obj("Shade", [stretch(), {"type": "Image", "color": "#000000B0"}])

def box(w, h, children, color="#242A31F5"):
    return obj("Box", [rt(640, 360, w, h), {"type": "Image", "color": color}], children)

def title(s, color, w):
    return text("Title", s, 50, w / 2, 52, w, 70, color)

def result_box(prefix, heading, colour, buttons):
    w, h = 860, 600
    kids = [title(heading, colour, w)]
    kids.append(text("CountHeading", "COUNT", 22, 520, 112, 140, 30, "#9AA4AE"))
    kids.append(text("RewardHeading", "REWARD", 22, 700, 112, 160, 30, "#9AA4AE"))
    y = 160
    rows = [("ENEMIES KILLED", "totalTerroristsKilled", "totalAmountForTerrorists"),
            ("HEAD SHOTS", "totalHeadShots", "totalAmountForHeadShots")]
    for label, count, reward in rows:
        kids.append(text(count.replace("total", "") + "Label", label, 30, 70, y, 400, 50, "#FFFFFF", "left", px=0))
        kids.append(text(prefix + count, "0", 34, 520, y, 140, 50, "#FFFFFF", id=prefix + count))
        kids.append(text(prefix + reward, "0", 34, 700, y, 160, 50, "#F2C14E", id=prefix + reward))
        y += 62
    kids.append(text("CashLabel", "CASH COLLECTED", 30, 70, y, 400, 50, "#FFFFFF", "left", px=0))
    kids.append(text(prefix + "totalCashCollected", "0", 34, 700, y, 160, 50, "#F2C14E", id=prefix + "totalCashCollected"))
    y += 74
    kids.append(obj("Rule", [rt(w / 2, y - 37, w - 120, 3), {"type": "Image", "color": "#FFFFFF40", "raycastTarget": False}]))
    kids.append(text("EarningLabel", "TOTAL EARNING", 34, 70, y, 400, 60, "#F2C14E", "left", px=0))
    kids.append(icon("EarningIcon", "icon_cash", 590, y, 46, "#F2C14E"))
    kids.append(text(prefix + "totalEarning", "0", 46, 700, y, 200, 60, "#F2C14E", id=prefix + "totalEarning"))
    kids += buttons(h)
    return box(w, h, kids)

def hud(campaign):
    gm, player, inputs, director = "gameManager", "player", "screenInputs", "levelDirector"
    hold = lambda method: dict(press=[call(player, method, True)], release=[call(player, method, False)])
    engine_hold = lambda name: dict(press=[call(inputs, "Hold", name)], release=[call(inputs, "Release", name)])
    fire_colour = "#B3261EB0"
    controls = obj("PlayerControls", [stretch()], [
        # Left thumb: the floating stick anywhere on the left half; a fire button above it.
        round_button("LeftFireButton", "icon_fire", None, 112, 330, 150, id="leftFireButton", color=fire_colour,
                     active=False, **hold("Fire")),
        # Right thumb: fire, aim and reload within reach; the rest around them.
        round_button("RightFireButton", "icon_fire", None, 1128, 572, 176, id="rightFireButton", color=fire_colour,
                     active=False, **hold("Fire")),
        round_button("AimButton", "icon_aim", "AIM", 948, 636, 118, **hold("Zoom"), id="aimButton"),
        round_button("ReloadButton", "icon_reload", "RELOAD", 1196, 392, 104,
                     press=[call(player, "Reload", True)], release=[call(player, "Reload", False)], id="reloadButton"),
        obj("hideControlsOnAim", [stretch()], [
            round_button("JumpButton", "icon_jump", "JUMP", 1000, 482, 104, **engine_hold("Jump"), id="jumpButton"),
            round_button("CrouchButton", "icon_crouch", "CROUCH", 812, 650, 96, **hold("Crouch"), id="crouchButton"),
            round_button("SprintButton", "icon_sprint", "SPRINT", 250, 250, 96, **hold("Sprint"), id="sprintButton"),
            round_button("UseButton", "icon_use", "USE", 836, 520, 96, **engine_hold("Use")),
            obj("GrenadeButton", [rt(1208, 258, 96, 96), {"type": "Image", "sprite": "circle", "color": "#161B21A0"},
                                  {"type": "Button", "onPress": [call(inputs, "Hold", "Throw Grenade")],
                                   "onRelease": [call(inputs, "Release", "Throw Grenade")]}],
                [icon("Icon", "icon_grenade", 42, 44, 50),
                 text("grenadesLeftText", "0", 26, 74, 74, 44, 32, "#F2C14E", id="grenadesLeftText")]),
            obj("WeaponButton", [rt(1040, 310, 200, 92), {"type": "Image", "color": "#161B21A0"},
                                 {"type": "Button", "onPress": [call(player, "GunChange", 1.0)],
                                  "onRelease": [call(player, "GunChange", 0.0)]}],
                [icon("Icon", "icon_swap", 32, 40, 46),
                 text("ammoLeftText", "0", 40, 110, 40, 80, 50, "#FFFFFF", "right", id="ammoLeftText"),
                 text("Slash", "/", 28, 158, 44, 20, 40, "#9AA4AE"),
                 text("totalAmmoText", "0", 28, 184, 46, 50, 40, "#9AA4AE", "left", id="totalAmmoText"),
                 text("Label", "SWITCH", 15, 100, 78, 200, 20, "#FFFFFFA0")], id="weaponButton"),
        ], id="hideControlsOnAim"),
        # Automatic fire on: the fire buttons hide; off: they show. One spot, two states.
        round_button("AutoShootOnButton", "icon_fire", "AUTO", 1084, 70, 92, id="autoShootOnButton",
                     click=[call(player, "AutoShoot", False), call(gm, "TurnAutoShootOff")], color="#2E7D32C0"),
        round_button("AutoShootOffButton", "icon_fire", "MANUAL", 1084, 70, 92, id="autoShootOffButton", active=False,
                     click=[call(player, "AutoShoot", True), call(gm, "TurnAutoShootOn")]),
        round_button("PauseButton", "icon_pause", None, 1206, 70, 92, click=[call(gm, "OnPauseButtonClick")], id="pauseButton"),
    ], id="PlayerControls")

    status = [
        # Health: the extended bar (100 and the 50 bonus); the standard one hidden at start.
        obj("Health", [rt(24, 22, 380, 44, px=0, py=0)], [
            icon("Icon", "icon_health", 22, 22, 36, "#E53935"),
            obj("PlayerHealthBar", [rt(52, 10, 320, 24, px=0, py=0), {"type": "Image", "color": "#0A0C0FB0"},
                                     {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100, "fillRect": "healthFill"}],
                [obj("Fill", [stretch(), {"type": "Image", "color": "#00FF00", "raycastTarget": False}], id="healthFill")],
                id="playerHealthSlider", active=False),
            obj("PlayerExtraHealthBar", [rt(52, 10, 320, 24, px=0, py=0), {"type": "Image", "color": "#0A0C0FB0"},
                                          {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 150, "value": 150, "fillRect": "extraHealthFill"}],
                [obj("Fill", [stretch(), {"type": "Image", "color": "#00FF00", "raycastTarget": False}], id="extraHealthFill")],
                id="playerExtraHealthSlider"),
        ]),
        obj("Cash", [rt(24, 74, 200, 40, px=0, py=0)], [
            icon("Icon", "icon_cash", 22, 20, 34, "#F2C14E"),
            text("levelCashText", "0", 30, 56, 20, 150, 40, "#F2C14E", "left", id="levelCashText", ax=0, ay=0, px=0),
        ]),
        obj("EnemyTally", [rt(640, 40, 260, 56), {"type": "Image", "color": "#161B21A0", "raycastTarget": False}], [
            icon("Icon", "icon_skull", 38, 28, 40, "#E0E0E0"),
            text("enemiesKilled", "0", 34, 116, 28, 70, 50, "#FFFFFF", "right", id="enemiesKilled"),
            text("Slash", "/", 30, 164, 28, 20, 50, "#9AA4AE"),
            text("totalEnemies", "0", 34, 210, 28, 70, 50, "#9AA4AE", "left", id="totalEnemies"),
        ]),
        obj("MessageBanner", [rt(640, 132, 720, 60), {"type": "Image", "color": "#161B21D0", "raycastTarget": False}], [
            text("dialogueText", "", 30, 360, 30, 700, 56, "#FFFFFF", id="dialogueText"),
        ], id="dialoguePanel", active=False),
        obj("BackupWarning", [rt(640, 132, 620, 92), {"type": "Image", "color": "#8E1B1BD8", "raycastTarget": False}], [
            icon("Icon", "icon_skull", 48, 46, 52, "#FFFFFF"),
            text("Title", "ENEMY BACKUP INCOMING", 30, 300, 46, 420, 60, "#FFFFFF"),
            text("counterText", "5", 56, 565, 46, 80, 80, "#F2C14E", id="counterText"),
        ], id="enemyBackupMessage", active=False),
        obj("HeadShotBanner", [rt(640, 236, 420, 90), {"type": "Image", "color": "#00000000", "raycastTarget": False},
                               {"type": "ShownEvent", "onShown": [{"target": "headShotImage", "method": "DisableEffect"}]},
                               {"type": "headShotEffect"}], [
            icon("Icon", "icon_skull", 60, 45, 70, "#E53935"),
            text("Label", "HEADSHOT!", 54, 250, 45, 320, 80, "#E53935"),
        ], id="headShotImage", active=False),
        obj("ObjectiveCompleted", [rt(640, 250, 760, 120), {"type": "Image", "color": "#161B21E0", "raycastTarget": False}], [
            icon("Icon", "star_filled", 70, 60, 72, "#F2C14E"),
            text("Label", "OBJECTIVE COMPLETED", 50, 410, 60, 640, 90, "#F2C14E"),
        ], id="objectiveCompletedDialogue", active=False),
    ]

    crosshair = obj("Crosshair", [rt(640, 360, 44, 44), {"type": "Image", "sprite": "crosshair", "color": "#3CF0FF", "raycastTarget": False}])

    pause_w, pause_h = 760, 540
    pause = obj("PausePanel", [stretch()], [shade(), box(pause_w, pause_h, [
        title("PAUSED", "#FFFFFF", pause_w),
        text("pauseObjectiveText", "", 28, pause_w / 2, 112, pause_w - 80, 40, "#F2C14E", id="pauseObjectiveText"),
        icon("KillsIcon", "icon_skull", 150, 190, 48, "#E0E0E0"),
        text("KillsLabel", "KILLS", 22, 150, 232, 160, 30, "#9AA4AE"),
        text("pauseTerroristsKilled", "0", 44, 150, 272, 160, 56, "#FFFFFF", id="pauseTerroristsKilled"),
        icon("TotalIcon", "icon_aim", 380, 190, 48, "#E0E0E0"),
        text("TotalLabel", "ENEMIES", 22, 380, 232, 180, 30, "#9AA4AE"),
        text("pauseTotalTerrorists", "0", 44, 380, 272, 160, 56, "#FFFFFF", id="pauseTotalTerrorists"),
        icon("CashIcon", "icon_cash", 610, 190, 48, "#F2C14E"),
        text("CashLabel", "CASH", 22, 610, 232, 160, 30, "#9AA4AE"),
        text("pauseCashCollected", "0", 44, 610, 272, 160, 56, "#F2C14E", id="pauseCashCollected"),
        panel_button("ResumeButton", "icon_play", "RESUME", pause_w / 2, 372, 420, 74, [call(gm, "OnResumeButtonClick")], "#2E7D32", id="resumeButton"),
        panel_button("RestartButton", "icon_reload", "RESTART", 135, 472, 220, 70, [call(gm, "OnRestartButtonClick")], "#3A424C"),
        panel_button("SettingsButton", "icon_settings", "SETTINGS", 380, 472, 240, 70, [call(gm, "OnSettingsButtonClick")], "#3A424C"),
        panel_button("MainMenuButton", "icon_back", "MENU", 625, 472, 220, 70, [call(gm, "OnMainMenuButtonClick")], "#3A424C"),
    ])], id="pausePanel", active=False)

    def complete_buttons(h):
        y = h - 70
        return [panel_button("NextButton", "icon_play", "NEXT", 690, y, 240, 76, [call(gm, "OnNextButtonCall")], "#2E7D32"),
                panel_button("BonusButton", "icon_cash", "+100 VIDEO", 420, y, 270, 76, [call(gm, "BonusRewardAd")], "#C8782A"),
                panel_button("RestartButton", "icon_reload", "RETRY", 175, y, 190, 76, [call(gm, "OnRestartButtonClick")], "#3A424C"),
                obj("MainMenuButton", [rt(60, 52, 80, 70), {"type": "Image", "color": "#3A424C"},
                                       {"type": "Button", "onClick": [call(gm, "OnMainMenuButtonClick")]}],
                    [icon("Icon", "icon_back", 40, 35, 40)])]

    def fail_buttons(h):
        y = h - 70
        return [panel_button("RestartButton", "icon_reload", "TRY AGAIN", 560, y, 330, 76, [call(gm, "OnRestartButtonClick")], "#2E7D32"),
                panel_button("MainMenuButton", "icon_back", "MENU", 250, y, 240, 76, [call(gm, "OnMainMenuButtonClick")], "#3A424C")]

    complete = obj("LevelCompletePanel", [stretch()], [shade(), result_box("", "MISSION COMPLETE", "#F2C14E", complete_buttons)],
                   id="levelCompleteDialogue", active=False)
    fail = obj("LevelFailPanel", [stretch()], [shade(), result_box("LF_", "MISSION FAILED", "#E53935", fail_buttons)],
               id="levelFailDialogue", active=False)
    final_w, final_h = 800, 460
    final = obj("FinalPanel", [stretch()], [shade(), box(final_w, final_h, [
        icon("Star", "star_filled", final_w / 2, 90, 90, "#F2C14E"),
        title("CAMPAIGN COMPLETE", "#F2C14E", final_w),
        text("Body", "Both campaigns won: the desert outpost and the city are clear.", 28, final_w / 2, 230, final_w - 80, 80, "#FFFFFF"),
        panel_button("LinkButton", "icon_play", "MORE MISSIONS", 520, 370, 360, 76, [call(gm, "OnFinalObjectiveNext")], "#2E7D32"),
        panel_button("MainMenuButton", "icon_back", "MENU", 200, 370, 220, 76, [call(gm, "OnMainMenuButtonClick")], "#3A424C"),
    ])], id="finalObjectivePanel", active=False)
    # the final panel's title sits under the star
    final["children"][1]["children"][1]["components"][0]["anchoredPosition"] = [final_w / 2, 160]

    set_w, set_h = 760, 500
    def switch(name, sprite, label, y, on_method, off_method):
        return [icon(name + "Icon", sprite, 90, y, 52),
                text(name + "Label", label, 30, 140, y, 220, 60, "#FFFFFF", "left", px=0),
                panel_button(name + "OnButton", "icon_play", "ON", 470, y, 170, 66, [call("levelSettings", on_method)], "#2E7D32", id=name + "OnButton"),
                panel_button(name + "OffButton", "icon_close", "OFF", 650, y, 170, 66, [call("levelSettings", off_method)], "#3A424C", id=name + "OffButton")]
    settings = obj("SettingScreen", [stretch()], [shade(), box(set_w, set_h, [
        title("SETTINGS", "#F2C14E", set_w),
        *switch("Sound", "icon_sound", "SOUND", 140, "TurnSoundOn", "TurnSoundOff"),
        *switch("Music", "icon_music", "MUSIC", 230, "TurnMusicOn", "TurnMusicOff"),
        icon("SensitivityIcon", "icon_aim", 90, 330, 52),
        text("SensitivityLabel", "LOOK SPEED", 30, 140, 330, 260, 60, "#FFFFFF", "left", px=0),
        obj("SensitivitySlider", [rt(560, 330, 340, 46), {"type": "Image", "color": "#14171B"},
                                  {"type": "Slider", "minValue": 1, "maxValue": 10, "value": 3, "fillRect": "sensitivityFill",
                                   "onValueChanged": [call(gm, "SetLookSensitivity")]}],
            [obj("Fill", [stretch(), {"type": "Image", "color": "#C8782A", "raycastTarget": False}], id="sensitivityFill")],
            id="settingSensitivity"),
        panel_button("CloseButton", "icon_close", "CLOSE", set_w / 2, 430, 300, 70, [call(gm, "OnSettingCloseClick")], "#3A424C"),
    ])], id="settingScreen", active=False)

    objective_w, objective_h = 880, 420
    objective = obj("ObjectiveDialogue", [stretch(), {"type": "DialogueCloser"}], [shade(), box(objective_w, objective_h, [
        icon("Icon", "icon_aim", 70, 56, 56, "#F2C14E"),
        text("objectiveHeadingText", "", 40, objective_w / 2 + 30, 56, objective_w - 180, 64, "#F2C14E", id="objectiveHeadingText"),
        text("objectiveText", "", 30, objective_w / 2, 200, objective_w - 100, 200, "#FFFFFF", "topLeft", id="objectiveText"),
        panel_button("NextButton", "icon_play", "NEXT", objective_w - 170, objective_h - 62, 260, 74,
                     [call(director, "OnObjectiveNextClick")], "#3A424C", id="objectiveNext"),
        panel_button("StartButton", "icon_play", "START", objective_w - 170, objective_h - 62, 260, 74,
                     [call("objectiveDialogue", "Close")], "#2E7D32",
                     id="objectiveStart"),
    ])], id="objectiveDialogue", active=False)

    loading = obj("LoadingPanel", [stretch(), {"type": "Image", "color": "#101317"}], [
        text("Title", "LOADING", 48, 640, 300, 600, 70, "#F2C14E"),
        obj("LoadingBar", [rt(640, 400, 700, 34), {"type": "Image", "color": "#2A3038"},
                           {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 0, "fillRect": "loadingFill"}],
            [obj("Fill", [stretch(), {"type": "Image", "color": "#C8782A", "raycastTarget": False}], id="loadingFill")],
            id="loadingSlider"),
    ], id="loadingPanel", active=False)

    canvas = obj("Canvas", [{"type": "Canvas"}],
                 [crosshair, *status, controls, objective, pause, settings, complete, fail, final, loading], id="canvas")
    return canvas

def dump(o, indent=4):
    pad = " " * indent
    kids = o.get("children")
    if not kids:
        return pad + json.dumps(o, separators=(", ", ": "))
    head = dict(o); del head["children"]
    s = json.dumps(head, separators=(", ", ": "))[:-1] + ', "children": [\n'
    s = pad + s + ",\n".join(dump(k, indent + 2) for k in kids) + "\n" + pad + "]}"
    return s



OBJECTIVES = {
 "Desert": [
  ("CLEAR THE OUTPOST GATE", ["Insurgents hold the track to the outpost.", "Kill every guard between you and the gate."]),
  ("SECURE THE OASIS", ["A patrol is resting by the water.", "Take them out before they raise the alarm."]),
  ("RESCUE THE DRIVERS", ["Two truck drivers are held in the storehouse.", "Clear the guards and free the hostages."]),
  ("HUNT THE SNIPERS", ["Snipers watch the compound from the ruins and the tower.", "Find them and put them down."]),
  ("DESTROY THE INTEL", ["The command post keeps the enemy's plans on a hard drive.", "Fight your way in and destroy it."]),
  ("CUT THE CAMERAS", ["Security cameras cover the garage.", "Disable the security system and clear the area."]),
  ("SILENCE THE RADIO", ["The enemy calls for help over the radio.", "Disable the radio and hold the compound."]),
  ("TAKE THE OUTPOST", ["The last fighters are dug in around the barracks.", "Free the prisoners and take the outpost for good."]),
 ],
 "City": [
  ("SECURE THE CROSSING", ["Gunmen hold the crossing by the plaza.", "Clear the street."]),
  ("STOP THE CONVOY", ["Cargo trucks bring weapons into the city.", "Destroy the trucks and their escort."]),
  ("FREE THE HOSTAGES", ["Civilians are held near the checkpoint.", "Rescue every hostage."]),
  ("BLIND THE WATCHERS", ["Cameras on the walls track every move.", "Stay out of sight or shoot them down."]),
  ("HACK THE NETWORK", ["Their network runs from two computers in the blocks.", "Disable both."]),
  ("CLEAR THE MARKET", ["A squad has taken the market stalls.", "Drive them out."]),
  ("DESTROY THE TRANSMITTER", ["A transmitter coordinates the enemy across the city.", "Destroy it."]),
  ("LIBERATE THE CITY", ["This is their last stronghold.", "Finish the fight and bring the hostages home."]),
 ]}

SPAWNS = {"Desert": [(0, -46, 0), (-30, -40, 30), (30, -40, -30), (-45, 0, 90), (45, 0, -90), (-30, 40, 150), (30, 40, -150), (0, 50, 180)],
          "City": [(0, -22, 0), (-50, -22, 90), (22, -50, 0), (-22, 45, 180), (50, 22, -90), (22, 5, 0), (-22, -50, 0), (0, 22, 180)]}
ENEMIES = {"Desert": [6, 8, 8, 10, 10, 12, 12, 14], "City": [8, 10, 10, 12, 12, 14, 14, 16]}

def level_objects(campaign):
    city = campaign == "City"
    prefix = "city" if city else "desert"
    objs = []
    levels = [obj("Level%d" % (i + 1), id="level%d" % i, active=False) for i in range(8)]
    objs.append(obj("Levels", None, levels))
    spawns = []
    for i, (x, z, yaw) in enumerate(SPAWNS[campaign]):
        spawns.append({"id": "spawn%d" % i, "name": "Spawn%d" % (i + 1), "transform": {"position": [x, 0, z], "rotation": [0, yaw, 0]}})
    objs.append(obj("PlayerSpawns", None, spawns))
    records = [{"objectiveHeading": [h], "objectiveText": pages} for h, pages in OBJECTIVES[campaign]]
    director = {"type": "CityLevelHandler" if city else "DesertLevelHandler",
                "objectiveArray": records, "Player": "player", "objectiveDialouge": "objectiveDialogue",
                "playerPos": ["spawn%d" % i for i in range(8)], "nextButton": "objectiveNext", "startButton": "objectiveStart",
                "objectiveHeadingText": "objectiveHeadingText", "objectiveText": "objectiveText",
                "pauseObjectiveText": "pauseObjectiveText", "totalEnemies": "totalEnemies", "enemiesKilled": "enemiesKilled",
                prefix + "LevelNum": ["level%d" % i for i in range(8)],
                prefix + "TotalEnemies": ENEMIES[campaign],
                prefix + "TotalPrisoners": [0] * 8, prefix + "TotalComputers": [0] * 8}
    if city: director["cityTotalCargo"] = [0] * 8
    objs.append(obj("LevelDirector", [director], id="levelDirector"))
    fields = ["autoShootOnButton", "autoShootOffButton", "rightFireButton", "leftFireButton", "hideControlsOnAim",
              "PlayerControls", "pausePanel", "headShotImage", "sirenSound", "levelCompleteDialogue", "levelFailDialogue",
              "dialoguePanel", "objectiveCompletedDialogue", "enemyBackupMessage", "loadingPanel", "settingScreen",
              "finalObjectivePanel", "playerHealthSlider", "playerExtraHealthSlider", "loadingSlider", "settingSensitivity",
              "levelCashText", "dialogueText", "counterText", "totalAmmoText", "ammoLeftText", "grenadesLeftText"]
    gm = {"type": "GameManager", "mainPlayer": "player", "enemyBackupGroup": ["wave0", "wave1", "wave2"], "enemiesToAdd": 3,
          "headShotClip": "head_shot", "buttonClickSound": "click", "mainAudioSource": "gameManager"}
    for f in fields: gm[f] = f
    for line in ["totalTerroristsKilled", "totalAmountForTerrorists", "totalHeadShots", "totalAmountForHeadShots", "totalCashCollected", "totalEarning"]:
        gm[line] = line
        gm["LF_" + line] = "LF_" + line
    for line in ["pauseTerroristsKilled", "pauseTotalTerrorists", "pauseCashCollected"]:
        gm[line] = line
    objs.append(obj("GameManager", [{"type": "AudioSource", "playOnAwake": False}, gm,
                                    {"type": "ButtonShortcut", "input": "Pause", "button": "pauseButton"},
                                    {"type": "ButtonShortcut", "input": "Pause", "button": "resumeButton"},
                                    {"type": "ButtonShortcut", "input": "Fire Mode", "button": "autoShootOnButton"},
                                    {"type": "ButtonShortcut", "input": "Fire Mode", "button": "autoShootOffButton"}]
                                   + [{"type": "ButtonShortcut", "input": i, "button": b, "held": True} for i, b in
                                      [("Fire", "rightFireButton"), ("Aim", "aimButton"), ("Reload", "reloadButton"),
                                       ("Weapon Change", "weaponButton"), ("Crouch", "crouchButton"), ("Sprint", "sprintButton")]],
                    id="gameManager"))
    objs.append(obj("Siren", [{"type": "AudioSource", "clip": "siren", "loop": True, "volume": 0.6}], id="sirenSound", active=False))
    objs.append(obj("BackupWaves", None, [obj("Wave%d" % (i + 1), id="wave%d" % i, active=False) for i in range(3)]))
    objs.append(obj("LevelSettings", [{"type": "SettingHandler", "soundOnButton": "SoundOnButton", "soundOffButton": "SoundOffButton",
                                        "musicOnButton": "MusicOnButton", "musicOffButton": "MusicOffButton", "slider": "settingSensitivity"}],
                    id="levelSettings"))
    objs.append(obj("ScreenInputs", [{"type": "OnScreenInputs"}], id="screenInputs"))
    return objs

if __name__ == "__main__":
    import sys
    campaign = sys.argv[1]
    parts = [dump(o, 4) for o in level_objects(campaign)] + [dump(hud(campaign), 4)]
    print(",\n".join(parts))
