// Written by tools/ProtocolCodegen/gen.py from its tables; change the tables and run it again.
using System;
using System.Collections.Generic;
using VazmereCommon;

namespace VMNetworkFrameworkCS
{
    // The signed-in player as the server sees it (login reply).
    public partial class CActorInfo
    {
        public int unread1;
        public int unread2;
        public string unread3;
        public string profileText;
        public int unread5;
        public int unread6;
        public long unread7;
        public long unread8;
        public int unread9;
        public int unread10;
        public int unread11;
        public int unread12;
        public int unread13;

        public CActorInfo()
        {
            unread1 = default(int);
            unread2 = default(int);
            unread3 = "";
            profileText = "";
            unread5 = default(int);
            unread6 = default(int);
            unread7 = default(long);
            unread8 = default(long);
            unread9 = default(int);
            unread10 = default(int);
            unread11 = default(int);
            unread12 = default(int);
            unread13 = default(int);
        }
    }

    // The opponent of a match (match found).
    public partial class CActorInfo_Opponent
    {
        public int userId;
        public string loginId;
        public string socialId;
        public bool isSocialLinked;
        public string nameText;
        public int playerValue1;
        public string profileText;
        public int winCount;
        public int gameCount;
        public int unread10;
        public int recordValue1;
        public int recordValue2;
        public long recordTotal;
        public int playerValue2;
        public long experience;
        public byte rank;
        public int rankingPosition;
        public long rankingScore;
        public byte opponentFlag;
        public int pinSetId;

        public CActorInfo_Opponent()
        {
            userId = default(int);
            loginId = "";
            socialId = "";
            isSocialLinked = default(bool);
            nameText = "";
            playerValue1 = default(int);
            profileText = "";
            winCount = default(int);
            gameCount = default(int);
            unread10 = default(int);
            recordValue1 = default(int);
            recordValue2 = default(int);
            recordTotal = default(long);
            playerValue2 = default(int);
            experience = default(long);
            rank = default(byte);
            rankingPosition = default(int);
            rankingScore = default(long);
            opponentFlag = default(byte);
            pinSetId = default(int);
        }
    }

    // One (item id, amount) pair of the login reply.
    public partial class CAchievementInProgress
    {
        public int id;
        public int amount;

        public CAchievementInProgress()
        {
            id = default(int);
            amount = default(int);
        }
    }

    // One sample of a moving body during a throw: position in hundredths of a unit, Euler angles in whole degrees.
    public partial class CBowlingVector
    {
        public short posX;
        public short posY;
        public short posZ;
        public short rotX;
        public short rotY;
        public short rotZ;

        public CBowlingVector()
        {
            posX = default(short);
            posY = default(short);
            posZ = default(short);
            rotX = default(short);
            rotY = default(short);
            rotZ = default(short);
        }
    }

    // A position-only throw sample, coded as CBowlingVector's position.
    public partial class CNewBowlingVector
    {
        public short posX;
        public short posY;
        public short posZ;

        public CNewBowlingVector()
        {
            posX = default(short);
            posY = default(short);
            posZ = default(short);
        }
    }

    // One entry of the friend list.
    public partial class CFriendInfo
    {
        public string friendKey;
        public int friendNumber;
        public eFriendType friendType;
        public string friendText1;
        public string friendText2;
        public byte friendFlag1;
        public byte friendFlag2;
        public DateTime friendTime;

        public CFriendInfo()
        {
            friendKey = "";
            friendNumber = default(int);
            friendType = default(eFriendType);
            friendText1 = "";
            friendText2 = "";
            friendFlag1 = default(byte);
            friendFlag2 = default(byte);
            friendTime = new DateTime(0);
        }
    }

    // An equipped ball; only the id is read.
    public partial class CEquipBallInfo
    {
        public int ballId;
        public byte unread2;
        public byte unread3;
        public byte unread4;

        public CEquipBallInfo()
        {
            ballId = default(int);
            unread2 = default(byte);
            unread3 = default(byte);
            unread4 = default(byte);
        }
    }

    // One reward: 0 none, 1 to 3 the currency kinds, 4 a ball (itemId).
    public partial class CReward
    {
        public RewardType rewardType;
        public int itemId;
        public int amount;

        public CReward()
        {
            rewardType = default(RewardType);
            itemId = default(int);
            amount = default(int);
        }
    }

    // The local player's state in one ranking; -1 as the type means none.
    public partial class CRankingInfo
    {
        public RankingType rankingType;
        public RankingState state;
        public byte rank;
        public long score;
        public long score2;
        public long unread6;
        public int position;
        public CReward reward1;
        public CReward reward2;

        public CRankingInfo()
        {
            rankingType = RankingType.None;
            state = default(RankingState);
            rank = default(byte);
            score = default(long);
            score2 = default(long);
            unread6 = default(long);
            position = default(int);
            reward1 = new CReward();
            reward2 = new CReward();
        }
    }

    // One entry of a ranking list.
    public partial class CRankingUserData
    {
        public int userId;
        public string fallbackName;
        public string gradeName;
        public string displayName;
        public byte rank;
        public int position;
        public long score;
        public long unread8;
        public long unread9;
        public string pictureId;
        public int unread11;
        public int unread12;
        public int unread13;
        public short unread14;
        public int unread15;

        public CRankingUserData()
        {
            userId = default(int);
            fallbackName = "";
            gradeName = "";
            displayName = "";
            rank = default(byte);
            position = default(int);
            score = default(long);
            unread8 = default(long);
            unread9 = default(long);
            pictureId = "";
            unread11 = default(int);
            unread12 = default(int);
            unread13 = default(int);
            unread14 = default(short);
            unread15 = default(int);
        }
    }

    // The player's ranking history record for one ranking.
    public partial class CRankingUserHistory
    {
        public RankingType rankingType;
        public int unread2;
        public int unread3;
        public string unread4;
        public short unread5;
        public int unread6;
        public long unread7;
        public CReward reward1;
        public CReward reward2;
        public byte unread10;

        public CRankingUserHistory()
        {
            rankingType = default(RankingType);
            unread2 = default(int);
            unread3 = default(int);
            unread4 = "";
            unread5 = default(short);
            unread6 = default(int);
            unread7 = default(long);
            reward1 = new CReward();
            reward2 = new CReward();
            unread10 = default(byte);
        }
    }

    // The season of one ranking.
    public partial class RankingSeasonInfo
    {
        public RankingType rankingType;
        public int seasonNumber;
        public DateTime unread3;
        public DateTime unread4;
        public TimeSpan remaining;
        public short grade;

        public RankingSeasonInfo()
        {
            rankingType = default(RankingType);
            seasonNumber = default(int);
            unread3 = new DateTime(0);
            unread4 = new DateTime(0);
            remaining = default(TimeSpan);
            grade = default(short);
        }
    }

    // One result of a player search.
    public partial class CSearchPlayerInfo
    {
        public string userKey;
        public int userId;
        public string displayName;
        public string socialId;
        public string gradeName;

        public CSearchPlayerInfo()
        {
            userKey = "";
            userId = default(int);
            displayName = "";
            socialId = "";
            gradeName = "";
        }
    }

    // A friend-match challenge another player sent.
    public partial class CUserMatchingInfo
    {
        public string userKey;
        public int userId;
        public string displayName;
        public string socialId;
        public string gradeName;
        public int stageId;
        public int validSeconds;
        public bool moveServer;
        public int challengeNumber;
        public string hostAddress;
        public int hostPort;

        public CUserMatchingInfo()
        {
            userKey = "";
            userId = default(int);
            displayName = "";
            socialId = "";
            gradeName = "";
            stageId = default(int);
            validSeconds = default(int);
            moveServer = default(bool);
            challengeNumber = default(int);
            hostAddress = "";
            hostPort = default(int);
        }
    }

    // A record no call carries.
    public partial class CExtraInfoA
    {
        public byte value1;

        public CExtraInfoA()
        {
            value1 = default(byte);
        }
    }

    // A record no call carries.
    public partial class CExtraInfoB
    {
        public int value1;
        public byte value2;
        public long value3;
        public int value4;

        public CExtraInfoB()
        {
            value1 = default(int);
            value2 = default(byte);
            value3 = default(long);
            value4 = default(int);
        }
    }

    // A record no call carries.
    public partial class CExtraInfoC
    {
        public byte value1;
        public byte value2;
        public string value3;
        public string value4;
        public List<bool> value5;

        public CExtraInfoC()
        {
            value1 = default(byte);
            value2 = default(byte);
            value3 = "";
            value4 = "";
            value5 = new List<bool>();
        }
    }
}
