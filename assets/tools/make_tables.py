#!/usr/bin/env python3
"""Writes the game's 27 spreadsheet tables as CSV under assets/tables/.

Usage:
    python3 assets/tools/make_tables.py            # (re)write assets/tables
    python3 assets/tools/make_tables.py --out DIR  # write somewhere else
    python3 assets/tools/make_tables.py --report   # print the balance walk, write nothing

Each sheet is one file assets/tables/<table>/<sheet number>-<sheet name>.csv, UTF-8, with a
header row naming the columns in the order the game reads them. The output depends on nothing
but this file (no randomness, no clock), so running it twice gives the same bytes; the CSVs are
committed and the game and the server load them as they stand.

Balance in one place. All curves and constants are the named values and small functions below.
The balance is built around an intended build: PATH says at which step the build takes each
level of each gold stat; from it

  kill gold            gold(s) = GOLD0 * GOLD_GROWTH^(s-1), whole, every step to 1,900
  gold stat prices     a level costs the kill gold of the step where the build takes it, times
                       the kills spent on that step (kills_per_step) shared among the stats the
                       build raises there; never falling from one level to the next
  gold stat values     atk_value, mult_value (tenths), chance_value (100 % at level 1,000)
  monster hit points   hp(s): a step's boss (10 x hp) falls to 10 s of fire from the build with
                       BOSS_MARGIN to spare, with the gun and glove that the stage drops; steps
                       1,401..1,900 take the battle's own growth factors (x1.7, 2.1, 2.3, 2.5)
  item powers          gun_power, side_power, foot_power: percent per grade
  everything shown that the battle also applies as a constant (supply, food, medal, reward
  piece and bullet effects) is written with the battle's numbers, so the windows tell the
  player what the hits do.

--report walks a player who only buys gold stats with kill gold and equips the guns and
gloves that the stage drops give, and prints how long each milestone takes; it is the check
that a player who enhances keeps progressing (about 10 hours to stage 7-50, 140 to step
1,400 on gold stats alone; draws, abilities and the side modes come on top).
"""

import argparse
import csv
import math
import os
import shutil
import sys

STAGES = 38
SUBS = 50
STEPS = STAGES * SUBS  # 1,900
HP_TABLE_STEPS = 1400  # the battle reads hp cells up to this step

# ---------------------------------------------------------------- kill gold
GOLD0 = 10.0          # kill gold of the first monster (the battle pays twice this and more)
GOLD_GROWTH = 1.04    # per step, to step 1,900

# ---------------------------------------------------------------- gold stats
# Caps of the gold stat list; the table holds one row per level of the highest cap.
CAPS = [35000, 18000, 10000, 8000, 1000, 1000, 1000, 6000, 1000]
ENHENCE_ROWS = max(CAPS)
STAT_NAMES = ["공격력", "치명타 공격력", "관통 공격력", "헤드샷 공격력", "치명타 확률",
              "관통 확률", "헤드샷 확률", "슈퍼 공격력", "슈퍼 공격력 확률"]
# Stat k stays locked until stat LOCKED_BY[k] is at its cap (the gold stat list's locks).
LOCKED_BY = {2: 4, 3: 5, 5: 4, 6: 5, 7: 6, 8: 6}


def atk_value(level):
    """Base attack of stat 1: linear at first, a slow compound growth later."""
    return 10.0 * level * 1.0005 ** (level - 1)


MULT_FIRST = {1: 1.5, 2: 1.2, 3: 1.2, 7: 1.5}  # the four multipliers at level 1


def mult_value(level, first):
    """The four multipliers (critical, penetration, head-shot, super): one tenth per level."""
    return round(first + 0.1 * (level - 1), 1)


def chance_value(level):
    """The four chances: 0.1 % per level, 100 % at level 1,000 and held there."""
    return min(100.0, round(0.1 * level, 1))


# The intended build: stat k climbs from level 1 at step START to its cap at step END along
# L(s) = 1 + (cap - 1) * (e^(B x) - 1) / (e^B - 1), x = (s - START) / (END - START). Each chance
# stat is filled before the stats it unlocks start; the multipliers keep growing to the end.
PATH = [  # (START, END, B)
    (1, 1600, 4.0),     # 1 attack
    (1, 1600, 3.0),     # 2 critical multiplier
    (300, 1600, 2.0),   # 3 penetration multiplier (after critical chance 100 %)
    (600, 1600, 2.0),   # 4 head-shot multiplier (after penetration chance 100 %)
    (1, 300, 0.0),      # 5 critical chance
    (300, 600, 0.0),    # 6 penetration chance
    (600, 900, 0.0),    # 7 head-shot chance
    (900, 1600, 1.5),   # 8 super multiplier (after head-shot chance 100 %)
    (900, 1200, 0.0),   # 9 super chance
]


def _shape(x, b):
    return x if b == 0 else (math.exp(b * x) - 1) / (math.exp(b) - 1)


def _shape_inv(y, b):
    return y if b == 0 else math.log(1 + y * (math.exp(b) - 1)) / b


def path_level(k, s):
    start, end, b = PATH[k]
    x = min(1.0, max(0.0, (s - start) / (end - start)))
    return 1 + (CAPS[k] - 1) * _shape(x, b)


def path_step(k, level):
    """The step at which the intended build takes `level` of stat k."""
    start, end, b = PATH[k]
    y = min(1.0, max(0.0, (level - 1) / (CAPS[k] - 1)))
    return start + (end - start) * _shape_inv(y, b)


def path_rate(k, s):
    """Levels of stat k the intended build takes per step at step s."""
    start, end, b = PATH[k]
    x = min(1.0, max(0.0, (s - start) / (end - start)))
    d = 1.0 if b == 0 else b * math.exp(b * x) / (math.exp(b) - 1)
    return (CAPS[k] - 1) * d / (end - start)


def kills_per_step(s):
    """Kills of farming that the intended build spends on one step: about 10 on the first steps,
    60 at step 200, 1,300 at step 1,400."""
    return 40.0 * math.exp(s / 400.0) * (1 - 0.75 * math.exp(-s / 60.0))


def active_stats(s):
    return sum(1 for k in range(9) if PATH[k][0] <= s < PATH[k][1])


def _raw_price(k, level):
    s = min(float(STEPS), max(1.0, path_step(k, min(level, CAPS[k] - 1))))
    share = kills_per_step(s) / max(1, active_stats(s))
    return share * 2 * _gold_curve(s) / path_rate(k, s)


_PRICES = {}


def price(k, level):
    """Gold for the next level of stat k at `level`, rounded to 4 significant digits: the kill
    gold of the step where the build buys it, times the kills of that step shared among the stats
    the build raises there. Held at the highest price so far, so a price never falls."""
    if k not in _PRICES:
        out, top = [], 0.0
        for lv in range(1, ENHENCE_ROWS + 1):
            top = max(top, sig(_raw_price(k, lv)))
            out.append(top)
        _PRICES[k] = out
    return _PRICES[k][level - 1]


# ---------------------------------------------------------------- items
# Percent power per grade (item_table_edit); the gun has 48 grades, the others are shown up to
# their own highest grade but every row carries every column.
ITEM_ROWS = 48


def gun_power(g):
    return 20.0 * 1.22 ** (g - 1)


def side_power(g):
    """Vest (critical), helmet (penetration), knife (super) and pistol (head-shot) percent."""
    return 15.0 * 1.2 ** (g - 1)


def foot_power(g):
    """Boots: percent more gold per kill."""
    return 10.0 * 1.14 ** (g - 1)


# Shot interval by glove grade, as the battle has it.
GLOVE_INTERVAL = [0.75, 0.7, 0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.34, 0.33, 0.32, 0.3, 0.28,
                  0.26, 0.25, 0.24, 0.23, 0.22, 0.21, 0.2, 0.19, 0.18, 0.17, 0.16, 0.15, 0.14,
                  0.13, 0.125, 0.119]


def drop_grade(stage, top):
    """Grade of the stage's item drops: from 1 on stage 1 up to `top` on stage 38."""
    return 1 + (stage - 1) * (top - 1) // (STAGES - 1)


def expected_hit(levels, gun_grade, locked=lambda k: False):
    """Mean hit of the gold stats and the gun: the four tiers tried from super down."""
    a = sig(atk_value(levels[0]), 6) * (1 + sig(gun_power(gun_grade)) / 100)
    m = [mult_value(levels[k], MULT_FIRST[k]) if not locked(k) else MULT_FIRST[k]
         for k in (1, 2, 3, 7)]
    pc, pp, ph, ps = [0.0 if locked(k) else chance_value(levels[k]) / 100 for k in (4, 5, 6, 8)]
    cri = a * m[0]
    pas = cri * m[1]
    head = pas * m[2]
    sup = head * m[3]
    rest, e = 1.0, 0.0
    for prob, val in ((ps, sup), (ph, head), (pp, pas), (pc, cri)):
        e += rest * prob * val
        rest *= 1 - prob
    return e + rest * a


# ---------------------------------------------------------------- monsters
# A step's boss (10 x hp) falls to 10 s of fire from the intended build with BOSS_MARGIN to
# spare: hp(s) = expected hit / shot interval / BOSS_MARGIN, with the stage's dropped gun and
# glove. Steps past 1,400 take the battle's own growth factors.
BOSS_MARGIN = 1.25


def _path_hp(s):
    st = stage_of(s)
    levels = [max(1, int(path_level(k, s))) for k in range(9)]
    interval = GLOVE_INTERVAL[drop_grade(st, 30) - 1]
    return expected_hit(levels, drop_grade(st, 40)) / interval / BOSS_MARGIN


def _hp_table():
    out = []
    for s in range(1, HP_TABLE_STEPS + 1):
        h = sig(_path_hp(s))
        if out and h <= out[-1]:  # a step where the build's whole levels did not move
            h = sig(out[-1] * 1.01) if out[-1] >= 1000 else out[-1] + 1
        out.append(h)
    for i in range(HP_TABLE_STEPS, STEPS):
        f = 1.7 if i < 1650 else 2.1 if i < 1700 else 2.3 if i < 1800 else 2.5
        out.append(sig(out[-1] * f))
    return out


_HP = None


def hp(step):
    global _HP
    if _HP is None:
        _HP = _hp_table()
    return _HP[step - 1]


def _gold_curve(step):
    return GOLD0 * GOLD_GROWTH ** (step - 1)


_GOLD = []


def gold(step):
    """Kill gold of a step: the curve to 4 significant digits as a whole number, at least one
    more than the step before."""
    if not _GOLD:
        prev = 0.0
        for st in range(1, STEPS + 1):
            g = max(prev + 1, float(round(sig(_gold_curve(st)))))
            _GOLD.append(g)
            prev = g
    return _GOLD[step - 1]


# ---------------------------------------------------------------- constants the battle applies
# The windows show these as the tables' effects; the battle applies the same numbers as its own
# constants, so they must not change here alone.
SUPPLY_EFFECT = [0.02, 300, 0.1, 200, 200, 200, 200, 0.1, 0.05, 0.7]
FOOD_EFFECT = 30
MEDAL_EFFECT = [10, 20, 30, 40, 50] * 3 + [1, 2, 3, 4, 5]
PIECE_EFFECT = [200, 400, 600, 800, 1000] * 2 + [200, 400, 600, 800] + [200, 400, 600, 800, 1000]
BULLET_EFFECT = [10, 20, 30, 40, 50]

# ---------------------------------------------------------------- other sizes
JJAMBAB_ROWS = 1000     # row L: gold of jjambab level L + 1, so the level tops out at 1,000
ITEM_LV3_ROWS = 100     # final equipment levels 1..100
GROWTH_LEVELS = 80      # the damage model's bands reach level 80; the server opens 70
MISSION_ROWS = ENHENCE_ROWS // 5 + 1  # a finished mission still reads the row past its cap
TOWER_FLOORS = 600      # the tower's cap; the lobby reads the row of the cap too


# ================================================================ number formatting

def num(v):
    """A cell: whole numbers below 10^15 plainly, others in the shortest round-trip form."""
    if isinstance(v, int):
        return str(v)
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    return repr(float(v))


def f32(v):
    """A single-precision cell, written with at most 7 significant digits."""
    return "%.7g" % v


def sig(v, digits=4):
    """v rounded to `digits` significant digits (for readable big numbers)."""
    if v == 0:
        return 0.0
    e = math.floor(math.log10(abs(v)))
    q = 10.0 ** (e - digits + 1)
    r = round(v / q) * q
    if abs(r) < 1e15:
        return float(round(r))
    return float("%.*e" % (digits - 1, r))


def big(v, digits=4):
    return num(sig(v, digits))


# ================================================================ the tables

def stage_of(step):
    return (step - 1) // SUBS + 1


def sub_of(step):
    return (step - 1) % SUBS + 1


STAGE_NAMES = [
    "신병 훈련소", "국경 초소", "버려진 마을", "안개 숲", "폐공장", "모래 언덕", "강변 진지",
    "눈보라 고개", "지하 벙커", "불타는 도시", "붉은 협곡", "얼음 호수", "철길 요새", "늪지대",
    "무너진 다리", "사막 기지", "폭풍 해안", "검은 광산", "정글 전초기지", "화산 지대", "유령 항구",
    "잿빛 평원", "하늘 요새", "비밀 연구소", "강철 성채", "황혼 계곡", "천둥 고원", "심해 기지",
    "폐허 수도", "빙하 요새", "용암 동굴", "붉은 사막", "전차 묘지", "바람의 언덕", "최전선",
    "적 사령부", "최후의 요새", "종말의 전장",
]


def t_stage_info():
    rows = [[i + 1, STAGE_NAMES[i]] for i in range(STAGES)]
    return {"stage": rows}


KIND_NAME = {"helmet": "뚜껑", "jjokki": "조끼", "gun": "총", "hand": "장갑", "foot": "신발"}


def t_collection_table():
    sheets = {}
    kinds = ["helmet", "jjokki", "gun", "hand", "foot"]
    for p in range(1, 10):
        rows = []
        for r in range(10):
            kind = kinds[r % 5]
            g0 = 1 + (p - 1) * 3 + (2 if r >= 5 else 0)
            grades = [g0, g0, g0 + 1, g0 + 1, g0 + 2]
            if kind == "gun":  # guns run to grade 40 in the register
                grades = [min(40, g + (p - 1)) for g in grades]
            effect = 50 * 3 ** (p - 1) * (r + 1)
            mx = 10 if p <= 3 else (5 if p <= 6 else 3)
            rows.append([p, (p - 1) * 10 + r + 1, "기본 공격력", effect, "공격력"] + grades +
                        [kind, mx, KIND_NAME[kind]])
        sheets["page%d" % p] = rows
    return sheets


def enhence_rows(with_super=True):
    rows = []
    for lv in range(1, ENHENCE_ROWS + 1):
        name = STAT_NAMES[lv - 1] if lv <= 9 else ""
        row = [lv, big(atk_value(lv), 6), f32(mult_value(lv, MULT_FIRST[1])),
               num(mult_value(lv, MULT_FIRST[2])), num(mult_value(lv, MULT_FIRST[3])),
               f32(chance_value(lv)), f32(chance_value(lv)), f32(chance_value(lv))]
        row += [big(price(k, lv)) for k in range(7)]
        row += [f32(100)] * 7  # shown success chance: every purchase succeeds
        row += [name]
        if with_super:
            row += [num(mult_value(lv, MULT_FIRST[7])), num(chance_value(lv)), big(price(7, lv)),
                    big(price(8, lv))]
        rows.append(row)
    return rows


def t_enhence():
    return {"enhence": enhence_rows()}


def t_enhence_table():
    # An older copy of the stat list without the super stats; nothing reads it.
    rows = enhence_rows(with_super=False)[:100]
    for r in rows:
        r[2] = num(float(r[2]))  # cri is a double here
    return {"enhence": rows}


def t_exl_attend_rwd():
    regular = [[d, 300 if d % 7 == 0 else 100] for d in range(1, 29)]
    newbie = [[d, 1000 if d % 7 == 0 else 200] for d in range(1, 29)]
    return {"attend": regular, "newbie": newbie}


GUIDE = [
    ("공격력 강화하기", 5, 100, "회"),
    ("몬스터 처치하기", 10, 100, "마리"),
    ("보스 몬스터 처치하기", 1, 200, "회"),
    ("장비 뽑기", 1, 200, "회"),
    ("장비 장착하기", 1, 200, "회"),
    ("미션 보상 받기", 1, 300, "회"),
    ("치명타 공격력 강화하기", 10, 300, "회"),
    ("치명타 확률 강화하기", 10, 300, "회"),
    ("스테이지 1-10 보스 처치하기", 1, 500, "회"),
    ("스테이지 1-20 보스 처치하기", 1, 500, "회"),
    ("스테이지 1-30 보스 처치하기", 1, 500, "회"),
    ("스테이지 1-40 보스 처치하기", 1, 500, "회"),
    ("스테이지 1-50 보스 처치하기", 1, 1000, "회"),
]


def t_exl_guide_quest():
    return {"guide": [[i, c, n, r, u] for i, (c, n, r, u) in enumerate(GUIDE)]}


def t_exl_jjambab_lv():
    # Row L: the gold of jjambab level L + 1 (each level also costs 100 jjambab points).
    return {"jjambab": [[lv, big(2.0e5 * 1.045 ** lv)] for lv in range(JJAMBAB_ROWS)]}


def stage_text(step):
    return "스테이지 %d-%d" % (stage_of(step), sub_of(step))


def growth_levels():
    """Rows of the growth level: level, condition, effect %, con1 (least "step"), con2 (least
    attack level "enhence1_lv"), reward count and type ("ruby" or "mile"). The server grants level
    L when the account's uploaded step and attack level reach con1 and con2 of row L - 1, and pays
    rwd of rwd_type; only levels 1 to 70 are claimable (common/growth/growth_level.hpp), the rows
    past them serve the damage model's level bands."""
    out = []
    for lv in range(1, GROWTH_LEVELS + 1):
        need_step = min(STEPS, 20 * lv)
        need_atk = 50 * lv
        effect = 10 * lv + (100 * (lv // 20) if lv % 20 == 0 else 0)
        if lv % 10 == 0:
            rwd, rtype, rname = 100 * lv, "mile", "마일리지 %d개" % (100 * lv)
        else:
            rwd, rtype, rname = 50 * lv, "ruby", "루비 %d개" % (50 * lv)
        cond = "%s 클리어\n공격력 LV.%d 달성" % (stage_text(need_step), need_atk)
        out.append((lv, cond, "최종 공격력 +%d%%" % effect, effect, need_step, need_atk,
                    rname, rwd, rtype))
    return out


def t_exl_level():
    return {"level": [list(r) for r in growth_levels()]}


def t_entity_sheet1():
    return {"level": [list(r) for r in growth_levels()]}


PACKAGES = ["뉴비 패키지1", "뉴비 패키지2", "뉴비 패키지3", "초급 패키지1", "초급 패키지2",
            "초급 패키지3", "중급 패키지1", "중급 패키지2", "중급 패키지3", "중급 패키지4",
            "중급 패키지5", "고급 패키지1", "고급 패키지2", "고급 패키지3", "고급 패키지4",
            "고급 패키지5", "숙련 패키지1", "숙련 패키지2", "숙련 패키지3", "숙련 패키지4",
            "숙련 패키지5"]


def packages():
    """Step packages: (atk % step, gold % step, rubies, mileage, price in won, ability) of
    each; the table carries the running totals of the two bonuses."""
    tiers = [(50, 30, 1000, 10, 3300, 100)] * 3 + [(100, 50, 2500, 30, 5500, 200)] * 3 + \
            [(200, 100, 5000, 60, 11000, 400)] * 5 + [(500, 200, 12000, 150, 33000, 1000)] * 5 + \
            [(1000, 500, 30000, 400, 55000, 2000)] * 5
    out = []
    atk = gold_ = 0
    for i, (a, g, ruby, mile, won, ability) in enumerate(tiers):
        atk += a
        gold_ += g
        out.append((i + 1, PACKAGES[i], PACKAGES[i] + " 구매 혜택", atk, gold_, ruby, mile, won,
                    ability))
    return out


def t_exl_package():
    return {"package": [list(r) for r in packages()]}


def t_package_excel():
    return {"package": [list(r[:8]) for r in packages()]}


MISSIONS = ["공격력 강화", "치명타 공격력 강화", "관통 공격력 강화", "헤드샷 공격력 강화",
            "치명타 확률 강화", "관통 확률 강화", "헤드샷 확률 강화", "슈퍼 공격력 강화",
            "슈퍼 공격력 확률 강화"]


def t_exl_rwd_ruby():
    # Row k: the target of every level mission at its step k, five levels per step.
    rows = []
    for k in range(MISSION_ROWS):
        t = 5 * (k + 1)
        name = MISSIONS[k] if k < len(MISSIONS) else ""
        rwd = 5 if k < len(MISSIONS) else 0
        rows.append([k, t, t, t, t, t, t, t, 0, name, rwd, t, t])
    return {"mission": rows}


def ticket_of(sub):
    """(text, chance %, kind) of the ticket a boss of sub-stage `sub` may drop."""
    if sub % 10 == 0:
        return "던전 티켓 10%", 10, "dun_ticket"
    if sub % 5 == 0:
        return "룰렛 티켓 10%", 10, "rullet_ticket"
    return "랜덤 티켓 3%", 3, "random1"


def t_exl_stage_drop_info():
    sheets = {}
    for st in range(1, STAGES + 1):
        rows = []
        for sub in range(1, SUBS + 1):
            text, chance, kind = ticket_of(sub)
            rows.append([st, sub, text, chance, kind])
        sheets["stage%d" % st] = rows
    return sheets


def t_exp_table():
    rows = []
    lo = 0
    for lv in range(1, 101):
        hi = lo + 100 * lv * lv
        rows.append([lv, lo, hi])
        lo = hi
    return {"exp": rows}


MEDAL_FAMILIES = ["충무무공", "화랑무공", "보국", "태극무공"]
MEDAL_PREFIX = ["추가 공격력", "2차 추가 공격력", "3차 추가 공격력", "4차 추가 공격력"]


def t_hoonjang():
    medals = []
    for n in range(1, 21):
        fam = (n - 1) // 5
        e = MEDAL_EFFECT[n - 1]
        medals.append([n, "제%d %s 훈장" % ((n - 1) % 5 + 1, MEDAL_FAMILIES[fam]),
                       "개당 %s +%d%%" % (MEDAL_PREFIX[fam], e), e, fam + 1, MEDAL_PREFIX[fam]])
    pieces = []
    groups = [(0, 5), (5, 10), (10, 14), (14, 19)]
    names = ["황금 조각", "강철 조각", "비취 조각", "흑요석 조각"]
    for gi, (a, b) in enumerate(groups):
        for i in range(a, b):
            e = PIECE_EFFECT[i]
            pieces.append([i + 1, "%s %d" % (names[gi], i - a + 1),
                           "개당 최종 공격력 +%d%%" % e, e, gi + 1, "최종 공격력"])
    bullets = []
    for i in range(5):
        e = BULLET_EFFECT[i]
        bullets.append([i + 1, "일반총알 %d번" % (i + 1), "개당 최종 공격력 +%d%%" % e, e, 1,
                        "최종 공격력"])
    return {"medal": medals, "reward": pieces, "bullet": bullets}


def set_rows(count, type_word, effect_base, labels):
    rows = []
    for i in range(count):
        top = i + 1
        grades = [g for g in (top, top - 1, top - 2) if g >= 1]
        slots = grades + [0] * (6 - len(grades))
        effect = effect_base * (i + 1)
        rows.append([i + 1, "%s 세트" % labels[top - 1], "최종 공격력 +%d%%" % effect, effect,
                     type_word] + slots + [len(grades)])
    return rows


def grade_labels():
    out = []
    for letter in "FDCBASRULMKGYW":
        out += [letter, letter * 2, letter * 3, letter * 3 + "+"]
    return out


def t_item_collect():
    labels = grade_labels()
    return {"gun": set_rows(48, "총", 10, labels), "helmet": set_rows(38, "뚜껑", 8, labels),
            "knife": set_rows(38, "대검", 8, labels)}


def t_item_lv3():
    # Row L - 1: level L's attack percent; row L: the costs of level L + 1.
    rows = []
    for r in range(ITEM_LV3_ROWS):
        rows.append([r + 1, big(1.0e9 * 1.25 ** r), "%", 100 + 20 * r, 500 + 100 * r,
                     500 * (r + 1)])
    return {"final": rows}


SUPPLIES = [
    ("행운의 부적", "필드 드롭 확률", "필드 드롭 확률 +0.02% (개당)"),
    ("골드 주머니", "골드 획득량", "골드 획득량 +300% (개당)"),
    ("보스 약화제", "보스 체력", "보스 체력 -0.1% (개당)"),
    ("탄약 상자", "기본 공격력", "기본 공격력 +200% (개당)"),
    ("정밀 조준경", "치명타 공격력", "치명타 공격력 +200% (개당)"),
    ("철갑탄", "관통 공격력", "관통 공격력 +200% (개당)"),
    ("저격 스코프", "헤드샷 공격력", "헤드샷 공격력 +200% (개당)"),
    ("연막탄", "몬스터 체력", "몬스터 체력 -0.1% (개당)"),
    ("모래시계", "보스 제한 시간", "보스 제한 시간 +0.05초 (개당)"),
    ("할인 쿠폰", "강화 비용", "골드 강화 비용 -0.7% (개당)"),
]
FOODS = [
    ("건빵", "기본 공격력"), ("맛스타", "치명타 공격력"), ("전투식량", "관통 공격력"),
    ("뽀글이", "헤드샷 공격력"), ("군대리아", "기본 공격력"), ("냉동 만두", "치명타 공격력"),
    ("초코파이", "관통 공격력"), ("맛다시", "헤드샷 공격력"), ("짜장 라면", "슈퍼 공격력"),
]


def t_item_supply():
    supplies = []
    for k, (name, label, text) in enumerate(SUPPLIES):
        supplies.append([k + 1, name, text, num(float(SUPPLY_EFFECT[k])), label, text])
    foods = []
    for k, (name, label) in enumerate(FOODS):
        text = "%s +%d%% (개당)" % (label, FOOD_EFFECT)
        foods.append([k + 1, name, text, FOOD_EFFECT, label, text])
    return {"supply": supplies, "food": foods}


def t_item_table():
    rows = []
    for g in range(1, 31):
        rows.append([g, big(side_power(g)), big(side_power(g)), big(gun_power(g)), 0,
                     big(foot_power(g)), big(side_power(g))])
    return {"item": rows}


def t_item_table_edit():
    rows = []
    for g in range(1, ITEM_ROWS + 1):
        rows.append([g, big(side_power(g)), big(side_power(g)), big(gun_power(g)), 0,
                     big(foot_power(g)), big(side_power(g)), big(side_power(g))])
    return {"item": rows}


JERUN = ["총 제련", "뚜껑 제련", "대검 제련", "권총 제련"]


def t_jerun():
    rows, rows1 = [], []
    for s in range(8):
        for k, name in enumerate(JERUN):
            sub = "%d단계" % (s + 1)
            items = ["제련석 x%d" % (10 * (s + 1)), "강화석 x%d" % (20 * (s + 1)),
                     "강화파편 x%d" % (100 * (s + 1)), "고철 x%d" % (5 * (s + 1))]
            rows.append([str(s * 4 + k + 1), name, sub] + items + [str(1000 * (s + 1)), "0.4"])
            rows1.append([s * 4 + k + 1, name, sub] + items + [1000 * (s + 1), 0.4])
    return {"jerun": rows}, {"jerun": rows1}


def t_lv_table():
    return {"lv": [[lv, 10 * lv, 12 * lv] for lv in range(1, 101)]}


def t_monster_hp():
    rows = []
    for s in range(1, STEPS + 1):
        h = hp(s)
        rows.append([s, stage_of(s), sub_of(s), big(h), big(10 * h), s, 10 * s, num(gold(s))])
    return {"monster": rows}


def t_entity_drop_item():
    rows = []
    for s in range(1, STEPS + 1):
        st, sub = stage_of(s), sub_of(s)
        slot = (sub - 1) % 6  # helmet, vest, gun, glove, boots, medal in turn
        if slot == 5:
            kind, grade = 7, 1 + (st - 1) * 5 // STAGES  # medals 16..20
        else:
            kind = slot + 1
            grade = drop_grade(st, 40 if kind == 3 else 30)
        rows.append([s, st, sub, kind, grade])
    return {"drop": rows}


GRADE_NAMES = ["이등병", "일병", "상병", "병장", "하사", "중사", "상사", "원사", "준위", "소위",
               "중위", "대위", "소령", "중령", "대령", "준장", "소장", "중장", "대장", "원수"]
# (least step, greatest rank percent) of grades 1..14 and (least step, greatest rank) of 15..19
GRADE_PCT = [(20, 90), (50, 80), (100, 70), (150, 60), (200, 50), (250, 40), (300, 30),
             (350, 25), (400, 20), (450, 15), (550, 10), (650, 5), (750, 3), (850, 1)]
GRADE_RANK = [(950, 100), (1050, 50), (1150, 20), (1250, 5), (1350, 1)]


def t_entity_exl_grade_mark():
    rows = [[0, 0, "기본 계급", GRADE_NAMES[0], 0, 100, 0]]
    for g, (st, pct) in enumerate(GRADE_PCT, start=1):
        bonus = " (티켓 드롭 +%d%%)" % (5 * (g - 9)) if g >= 10 else ""
        rows.append([g, 100 * g, "%s 이상\n랭킹 상위 %d%% 이내%s" % (stage_text(st), pct, bonus),
                     GRADE_NAMES[g], st, pct, 0])
    for g, (st, rank) in enumerate(GRADE_RANK, start=15):
        rows.append([g, 100 * g, "%s 이상\n랭킹 %d위 이내 (티켓 드롭 +%d%%)" %
                     (stage_text(st), rank, 5 * (g - 9)), GRADE_NAMES[g], st, 0, rank])
    return {"grade": rows}


def t_entity_top_data():
    rows = []
    for i in range(TOWER_FLOORS + 1):
        floor = i + 1
        if floor % 10 == 0:
            rtype, rname, count = "dun_ticket", "던전티켓", 1 + floor // 200
        else:
            rtype, rname, count = "ruby", "루비", 20 + 10 * (floor // 50)
        rows.append([floor, rtype, rname, count, min(STEPS, 10 + 2 * i)])
    return {"tower": rows}


# ================================================================ columns and writing

TABLES = [
    ("stage_info", ["stage", "name"], t_stage_info),
    ("collection_table", ["coll_no", "no", "str_effect", "effect", "att", "item1_lv", "item2_lv",
                          "item3_lv", "item4_lv", "item5_lv", "kind", "max", "kind_name"],
     t_collection_table),
    ("enhence", ["step", "atk", "cri", "pass", "head", "cri_pro", "pass_pro", "head_pro",
                 "price_atk", "price_cri", "price_pass", "price_head", "price_cri_pro",
                 "price_pass_pro", "price_head_pro", "pro_atk", "pro_cri", "pro_pass", "pro_head",
                 "pro_cri_pro", "pro_pass_pro", "pro_head_pro", "enhence_name", "super",
                 "super_pro", "price_super", "price_super_pro"], t_enhence),
    ("enhence_table", ["step", "atk", "cri", "pass", "head", "cri_pro", "pass_pro", "head_pro",
                       "price_atk", "price_cri", "price_pass", "price_head", "price_cri_pro",
                       "price_pass_pro", "price_head_pro", "pro_atk", "pro_cri", "pro_pass",
                       "pro_head", "pro_cri_pro", "pro_pass_pro", "pro_head_pro", "enhence_name"],
     t_enhence_table),
    ("exl_attend_rwd", ["day", "rwd"], t_exl_attend_rwd),
    ("exl_guide_quest", ["step", "contents", "count", "reward", "unit"], t_exl_guide_quest),
    ("exl_jjambab_lv", ["lv", "gold"], t_exl_jjambab_lv),
    ("exl_level", ["level", "condition", "effect_name", "effect", "con1", "con2", "rwd_name",
                   "rwd", "rwd_type"], t_exl_level),
    ("exl_package", ["step", "icon_name", "title_name", "effect_atk", "effect_gold",
                     "service_ruby", "service_mile", "price", "ability"], t_exl_package),
    ("exl_rwd_ruby", ["step", "atk", "cri", "pass", "head", "cri_pro", "pass_pro", "head_pro",
                      "pvp_win", "mission_name", "mission_rwd", "super", "super_pro"],
     t_exl_rwd_ruby),
    ("exl_stage_drop_info", ["stage", "sub_stage", "str_drop_item", "drop_item", "drop_kind"],
     t_exl_stage_drop_info),
    ("exp_table", ["lv", "min_exp", "max_exp"], t_exp_table),
    ("hoonjang", ["num", "name", "effect_name", "effect", "type", "effect_"], t_hoonjang),
    ("item_collect", ["step", "lv", "effect_name", "effect", "type", "item1", "item2", "item3",
                      "item4", "item5", "item6", "item_need_cnt"], t_item_collect),
    ("item_lv3", ["lv", "gold", "unit", "stone", "pieace", "atk"], t_item_lv3),
    ("item_supply", ["item_lv", "name", "str_effect", "effect", "str_name", "str_effect2"],
     t_item_supply),
    ("item_table", ["item_lv", "helmet", "jjokki", "gun", "hand", "foot", "knife"], t_item_table),
    ("item_table_edit", ["item_lv", "helmet", "jjokki", "gun", "hand", "foot", "knife",
                         "small_gun"], t_item_table_edit),
    ("jerun", ["step", "name", "sub_name", "item1", "item2", "item3", "item4", "ruby", "pro"],
     lambda: t_jerun()[0]),
    ("jerun1", ["step", "name", "sub_name", "item1", "item2", "item3", "item4", "ruby", "pro"],
     lambda: t_jerun()[1]),
    ("lv_table", ["lv", "attak", "final_attak"], t_lv_table),
    ("monster_hp", ["step", "stage", "substage", "hp", "boss_hp", "exp", "boss_exp", "gold"],
     t_monster_hp),
    ("Entity_Sheet1", ["level", "condition", "effect_name", "effect", "con1", "con2", "rwd_name",
                       "rwd", "rwd_type"], t_entity_sheet1),
    ("Entity_drop_item", ["step", "stage", "substage", "kind", "grade"], t_entity_drop_item),
    ("Entity_exl_grade_mark", ["step", "rwd", "contents", "grade", "con1", "con2", "con3"],
     t_entity_exl_grade_mark),
    ("Entity_top_data", ["step", "rwd_type", "rwd_name", "rwd_count", "stg_grade"],
     t_entity_top_data),
    ("package_excel", ["step", "icon_name", "title_name", "effect_atk", "effect_gold",
                       "service_ruby", "mile_ruby", "price"], t_package_excel),
]


def cell(v):
    if isinstance(v, str):
        return v
    return num(v)


def write_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, columns, make in TABLES:
        folder = os.path.join(out_dir, name)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        os.makedirs(folder)
        for i, (sheet, rows) in enumerate(make().items()):
            path = os.path.join(folder, "%d-%s.csv" % (i, sheet))
            with open(path, "w", encoding="utf-8", newline="") as f:
                w = csv.writer(f, lineterminator="\n")
                w.writerow(columns)
                for row in rows:
                    if len(row) != len(columns):
                        raise SystemExit("%s/%s: row of %d cells for %d columns" %
                                         (name, sheet, len(row), len(columns)))
                    w.writerow([cell(v) for v in row])


# ================================================================ balance walk (--report)

def report():
    """Walks a player who buys gold stats greedily with kill gold and equips the stage's drops.

    Per step: farm ordinary monsters at the frontier; buy the stat level that adds the most
    mean damage per gold; fight the boss once 10 s of fire are expected to beat 10 x hp. Time
    counts shots, the 0.5 s respawn and a 1 s walk per kill, and is printed in hours."""
    levels = [1] * 9
    money = 0.0
    t = 0.0
    marks = {10, 50, 100, 200, 300, 350, 450, 600, 750, 900, 1000, 1200, 1400}

    def locked(k):
        return k in LOCKED_BY and levels[LOCKED_BY[k]] < CAPS[LOCKED_BY[k]]

    print("%6s %9s %9s %9s  %s" % ("step", "hours", "min/step", "path", "levels"))
    last_t, last_step = 0.0, 0
    for step in range(1, HP_TABLE_STEPS + 1):
        st = stage_of(step)
        gun_g, interval = drop_grade(st, 40), GLOVE_INTERVAL[drop_grade(st, 30) - 1]
        h, boss = hp(step), 10 * hp(step)
        per_kill = 2 * gold(step) * (1 + sig(foot_power(drop_grade(st, 30))) / 100)
        farmed = 0.0
        while True:
            e = expected_hit(levels, gun_g, locked)
            if e * (10.0 / interval) >= boss:
                break
            # buy everything affordable, best damage per gold first
            while True:
                best, best_k, best_p = 0.0, -1, 0.0
                for k in range(9):
                    if locked(k) or levels[k] >= CAPS[k]:
                        continue
                    pr = price(k, levels[k])
                    if pr > money:
                        continue
                    lv2 = list(levels)
                    lv2[k] += 1
                    gain = (expected_hit(lv2, gun_g, locked) - e) / pr
                    if gain > best:
                        best, best_k, best_p = gain, k, pr
                if best_k < 0:
                    break
                money -= best_p
                levels[best_k] += 1
                e = expected_hit(levels, gun_g, locked)
            if e * (10.0 / interval) >= boss:
                break
            cheapest = min((price(k, levels[k]) for k in range(9)
                            if not locked(k) and levels[k] < CAPS[k]), default=None)
            if cheapest is None:
                print("%6d  every gold stat is at its cap" % step)
                return
            kills = max(1, math.ceil((cheapest - money) / per_kill))
            kill_time = max(1, math.ceil(h / e)) * interval + 1.5
            money += kills * per_kill
            t += kills * kill_time
            farmed += kills * kill_time
            if farmed > 7 * 24 * 3600:
                print("%6d  stalls: a week of farming does not beat the boss %s" % (step, levels))
                return
        t += 10.0
        if step in marks:
            path = expected_hit([max(1, int(path_level(k, step))) for k in range(9)], gun_g)
            print("%6d %9.2f %9.2f %9.2f  %s" % (step, t / 3600,
                                                  (t - last_t) / 60 / (step - last_step),
                                                  expected_hit(levels, gun_g, locked) / path,
                                                  levels))
            last_t, last_step = t, step


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "tables"))
    ap.add_argument("--report", action="store_true")
    args = ap.parse_args()
    if args.report:
        report()
        return
    write_all(os.path.normpath(args.out))


if __name__ == "__main__":
    sys.exit(main())
