# Requests and messages: argument type lists in wire order.
REQ = {
3001:"string loginId,int loginNumber",3002:"",3003:"byte matchKind,int stage,bool repeat,bool videoBonus",
3004:"int userId",3005:"int userId",3006:"int userId",3007:"int userId,bool videoBonus",3008:"int userId,int item,bool flag",
3009:"int userId,short tick,CBowlingVector sample",3010:"int userId,short tick,list<CBowlingVector> samples",
3011:"int userId,byte value1,byte value2,byte value3,list<bool> pins,bool flag",3012:"int userId,string text",
3013:"",3014:"",3015:"string text",3016:"list<byte> values",3017:"byte ticketOption",3018:"byte option",
3019:"list<string> texts",3020:"",3021:"string text1,string text2",3022:"",3023:"",3024:"byte kind",
3025:"list<string> socialIds",3026:"int otherUserId",3027:"string friendKey,int friendNumber",
3028:"string friendKey,int friendNumber",3029:"string friendKey",3030:"string friendKey",
3031:"string friendKey,int value1,int value2,bool isFriend",3032:"string text,int value",3033:"string inviterKey,int value",
3034:"string inviterKey,int challengeNumber,int stage",3035:"",3036:"byte paused",3037:"",3038:"int userId,int ball",
3039:"",3040:"RankingType rankingType,RankingListType listType,int value1,int value2",3041:"byte value",3042:"",
3043:"int userId,short time,CNewBowlingVector sample",3044:"int userId,short time,list<CBowlingVector> samples",
3045:"",3046:"int ball",3047:"int box",3048:"",3049:"string name",3050:"list<int> values",3051:"",3052:"",
3053:"int userId,int pinSet",3054:"int pinSet",3055:"string socialId",3056:"byte settingKind,string value",
}
MSG = {
4001:"bool success,CActorInfo actor,list<CAchievementInProgress> achievements,date serverTime",
4002:"int a1,string a2",4003:"bool a1,int a2",
4004:"CActorInfo_Opponent opponent,CEquipBallInfo ball,int a3,list<int> a4,dict<byte,int> a5,dict<byte,int> a6,int a7,int a8",
4005:"ulong a1,byte a2,long a3,long a4",4006:"",4007:"",4008:"",4009:"int a1",4010:"int a1,bool a2,int a3,bool a4",
4011:"",4012:"int a1,bool a2,int a3,int a4,int a5",4013:"int a1,short a2,CBowlingVector a3",
4014:"int a1,short a2,list<CBowlingVector> a3",4015:"int a1,byte a2,byte a3,byte a4,list<bool> a5,bool a6",
4016:"int a1",4017:"byte a1,int a2,long a3",4018:"long a1",4019:"long a1",4020:"int a1,int a2",4021:"int a1",
4022:"int a1",4023:"int a1",4024:"byte a1",4025:"dict<int,int> a1",4026:"int a1,string a2",4027:"int a1,string a2",
4028:"bool a1",4029:"bool a1,int a2,byte a3,int a4,int a5,byte a6",4030:"bool a1,int a2",
4031:"bool a1,int a2,byte a3,byte a4,int a5,int a6",4032:"int a1",4033:"list<CFriendInfo> a1",
4034:"dict<string,int> a1",4035:"string a1,byte a2",4036:"int a1,bool a2,int a3",4037:"string a1,bool a2,int a3",
4038:"string a1,bool a2,int a3",4039:"string a1,bool a2,int a3",4040:"string a1,bool a2,int a3",4041:"bool a1,int a2",
4042:"CUserMatchingInfo a1",4043:"bool a1,int a2",4044:"bool a1,int a2",4045:"",4046:"string a1",4047:"string a1",
4048:"int a1,bool a2,int a3,CEquipBallInfo a4",4049:"RankingSeasonInfo a1",4050:"CRankingInfo a1",
4051:"RankingType a1,RankingListResultType a2,RankingListType a3,list<CRankingUserData> a4",4052:"CRankingUserHistory a1",
4053:"bool a1,int a2,byte a3,byte a4,int a5,int a6,int a7",4054:"int a1,short a2,CNewBowlingVector a3",
4055:"int a1,short a2,list<CBowlingVector> a3",4056:"int a1,bool a2,string a3,string a4",4057:"string a1,int a2",
4058:"RouletteResultType a1,CReward a2",4059:"int a1,int a2,int a3",4060:"bool a1,int a2,int a3",4061:"int a1,short a2",
4062:"string a1,string a2",4063:"list<CSearchPlayerInfo> a1",4064:"dict<int,int> a1",4065:"bool a1,int a2",
4066:"int a1,bool a2,int a3,int a4",4067:"bool a1,int a2,int a3",4068:"int a1,int a2,bool a3",
}
import re as _re
def args(s):
    return [tuple(a.rsplit(" ",1)) for a in _re.split(r",(?![^<]*>)", s)] if s else []
