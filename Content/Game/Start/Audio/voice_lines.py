"""The announcer's lines in the game's other languages, in VOICE_LINES' field order (the strike
streak's five lines and the two exclamations each a list): language name -> (espeak-ng voice,
clip-name suffix, lines)."""
FIELDS = ["gameStart", "leadingSlightly", "leadingClearly", "trailing", "strikeStreak", "fewPins", "somePins",
          "manyPins", "spare", "openFrame", "tookLead", "lostLead", "gutter", "itemEvent", "firstRollRelease",
          "laterRollRelease", "gameEnd", "won", "lost", "draw", "opponentStrike", "opponentSpare", "opponentGutter",
          "prefixClips"]

TRANSLATIONS = {
    "French": ("fr", "fr", [
        "C'est parti !", "Tu es juste devant.", "Tu es loin devant !", "Tu es derrière. Continue !",
        ["Strike !", "Double !", "Dinde !", "Quatre d'affilée !", "Cinq d'affilée !"],
        "Juste quelques quilles.", "Pas mal.", "Si près !", "Spare !", "Frame ouverte.", "Tu prends la tête !",
        "Tu perds la tête.", "Dans la rigole.", "Objet !", "C'est lancé.", "Fais tomber le reste.", "Partie terminée.",
        "Tu gagnes !", "Tu perds.", "Match nul.", "Ton rival fait un strike.", "Ton rival fait un spare.",
        "Ton rival est dans la rigole.", ["Waouh !", "Oh !"]]),
    "German": ("de", "de", [
        "Los geht's!", "Du liegst knapp vorn.", "Du liegst weit vorn!", "Du liegst hinten. Weiter so!",
        ["Strike!", "Doppel!", "Truthahn!", "Vier in Folge!", "Fünf in Folge!"],
        "Nur ein paar.", "Nicht schlecht.", "So knapp!", "Spare!", "Offener Frame.", "Du gehst in Führung!",
        "Du hast die Führung verloren.", "Rinnenwurf.", "Item!", "Und los.", "Räum den Rest ab.", "Spiel vorbei.",
        "Du gewinnst!", "Du verlierst.", "Unentschieden.", "Dein Gegner wirft einen Strike.",
        "Dein Gegner macht einen Spare.", "Dein Gegner ist in der Rinne.", ["Wow!", "Oh!"]]),
    "Spanish": ("es", "es", [
        "¡A jugar!", "Vas un poco por delante.", "¡Vas muy por delante!", "Vas por detrás. ¡Sigue!",
        ["¡Strike!", "¡Doble!", "¡Pavo!", "¡Cuatro seguidos!", "¡Cinco seguidos!"],
        "Solo unos pocos.", "Nada mal.", "¡Casi!", "¡Spare!", "Cuadro abierto.", "¡Tomas la delantera!",
        "Pierdes la delantera.", "Bola al canal.", "¡Objeto!", "Allá va.", "A por los que quedan.", "Fin del juego.",
        "¡Ganas!", "Pierdes.", "Empate.", "Tu rival hace strike.", "Tu rival hace spare.", "Tu rival va al canal.",
        ["¡Guau!", "¡Oh!"]]),
    "Italian": ("it", "it", [
        "Si gioca!", "Sei appena avanti.", "Sei molto avanti!", "Sei indietro. Continua!",
        ["Strike!", "Doppio!", "Tacchino!", "Quattro di fila!", "Cinque di fila!"],
        "Solo pochi.", "Niente male.", "Così vicino!", "Spare!", "Frame aperto.", "Passi in testa!",
        "Perdi il comando.", "Palla nel canale.", "Oggetto!", "Eccola.", "Prendi gli altri.", "Partita finita.",
        "Hai vinto!", "Hai perso.", "Pareggio.", "Il tuo rivale fa strike.", "Il tuo rivale fa spare.",
        "Il tuo rivale è nel canale.", ["Wow!", "Oh!"]]),
    "Turkish": ("tr", "tr", [
        "Hadi oynayalım!", "Az farkla öndesin.", "Açık ara öndesin!", "Gerideysin. Devam et!",
        ["Strike!", "Çift!", "Hindi!", "Üst üste dört!", "Üst üste beş!"],
        "Sadece birkaç.", "Fena değil.", "Çok yakındı!", "Spare!", "Açık frame.", "Öne geçtin!",
        "Liderliği kaybettin.", "Oluk topu.", "Eşya!", "İşte gidiyor.", "Kalanları devir.", "Oyun bitti.",
        "Kazandın!", "Kaybettin.", "Berabere.", "Rakibin strike yaptı.", "Rakibin spare yaptı.",
        "Rakibin topu oluğa gitti.", ["Vay!", "Ah!"]]),
    "Russian": ("ru", "ru", [
        "Поехали!", "Ты чуть впереди.", "Ты далеко впереди!", "Ты отстаёшь. Вперёд!",
        ["Страйк!", "Дубль!", "Индейка!", "Четыре подряд!", "Пять подряд!"],
        "Всего несколько.", "Неплохо.", "Так близко!", "Спэр!", "Открытый фрейм.", "Ты вышел вперёд!",
        "Ты потерял лидерство.", "Шар в жёлобе.", "Предмет!", "Пошёл!", "Добей остальные.", "Игра окончена.",
        "Ты победил!", "Ты проиграл.", "Ничья.", "Соперник выбил страйк.", "Соперник сделал спэр.",
        "Шар соперника в жёлобе.", ["Ух ты!", "О!"]]),
    "Korean": ("ko", "ko", [
        "시작해요!", "조금 앞서고 있어요.", "크게 앞서고 있어요!", "뒤처지고 있어요. 힘내요!",
        ["스트라이크!", "더블!", "터키!", "네 번 연속!", "다섯 번 연속!"],
        "몇 개만.", "나쁘지 않아요.", "아깝다!", "스페어!", "오픈 프레임.", "역전했어요!",
        "선두를 빼앗겼어요.", "거터 볼.", "아이템!", "던졌어요.", "남은 핀을 노려요.", "게임 종료.",
        "이겼어요!", "졌어요.", "무승부.", "상대가 스트라이크.", "상대가 스페어.", "상대가 거터.", ["와!", "오!"]]),
    "ChineseSimplified": ("cmn", "zhs", [
        "开始吧！", "你稍微领先。", "你遥遥领先！", "你落后了，加油！",
        ["全中！", "双全中！", "三连全中！", "四连全中！", "五连全中！"],
        "只倒了几个。", "不错。", "差一点！", "补中！", "未补中。", "你领先了！",
        "你失去了领先。", "洗沟球。", "道具！", "出手了。", "补上剩下的。", "比赛结束。",
        "你赢了！", "你输了。", "平局。", "对手全中。", "对手补中。", "对手洗沟。", ["哇！", "哦！"]]),
    "ChineseTraditional": ("cmn", "zht", [
        "開始吧！", "你稍微領先。", "你遙遙領先！", "你落後了，加油！",
        ["全中！", "雙全中！", "三連全中！", "四連全中！", "五連全中！"],
        "只倒了幾個。", "不錯。", "差一點！", "補中！", "未補中。", "你領先了！",
        "你失去了領先。", "洗溝球。", "道具！", "出手了。", "補上剩下的。", "比賽結束。",
        "你贏了！", "你輸了。", "平局。", "對手全中。", "對手補中。", "對手洗溝。", ["哇！", "哦！"]]),
}


def lines(language):
    """field -> texts of the language, as VOICE_LINES has them."""
    _, _, texts = TRANSLATIONS[language]
    return {field: (text if isinstance(text, list) else [text]) for field, text in zip(FIELDS, texts)}
