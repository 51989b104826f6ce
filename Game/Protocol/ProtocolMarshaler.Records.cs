// Written by tools/ProtocolCodegen/gen.py from its tables; change the tables and run it again.
using System;
using System.Collections.Generic;
using KorvaNet;
using VazmereCommon;

namespace VMNetworkFrameworkCS
{
    public static partial class ProtocolMarshaler
    {
        public static bool Read(Message msg, out CActorInfo value)
        {
            value = new CActorInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt32(msg, out value.unread1)
                && Marshaler.ReadInt32(msg, out value.unread2)
                && Marshaler.ReadString(msg, out value.unread3)
                && Marshaler.ReadString(msg, out value.profileText)
                && Marshaler.ReadInt32(msg, out value.unread5)
                && Marshaler.ReadInt32(msg, out value.unread6)
                && Marshaler.ReadInt64(msg, out value.unread7)
                && Marshaler.ReadInt64(msg, out value.unread8)
                && Marshaler.ReadInt32(msg, out value.unread9)
                && Marshaler.ReadInt32(msg, out value.unread10)
                && Marshaler.ReadInt32(msg, out value.unread11)
                && Marshaler.ReadInt32(msg, out value.unread12)
                && Marshaler.ReadInt32(msg, out value.unread13);
        }

        public static void Write(Message msg, CActorInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CActorInfo argument must be present");
            Marshaler.WriteInt32(msg, value.unread1);
            Marshaler.WriteInt32(msg, value.unread2);
            Marshaler.WriteString(msg, value.unread3);
            Marshaler.WriteString(msg, value.profileText);
            Marshaler.WriteInt32(msg, value.unread5);
            Marshaler.WriteInt32(msg, value.unread6);
            Marshaler.WriteInt64(msg, value.unread7);
            Marshaler.WriteInt64(msg, value.unread8);
            Marshaler.WriteInt32(msg, value.unread9);
            Marshaler.WriteInt32(msg, value.unread10);
            Marshaler.WriteInt32(msg, value.unread11);
            Marshaler.WriteInt32(msg, value.unread12);
            Marshaler.WriteInt32(msg, value.unread13);
        }

        public static bool Read(Message msg, out List<CActorInfo> list) { return ReadList(msg, out list, new ItemReader<CActorInfo>(Read)); }
        public static void Write(Message msg, List<CActorInfo> list) { WriteList(msg, list, new ItemWriter<CActorInfo>(Write)); }

        public static bool Read(Message msg, out CActorInfo_Opponent value)
        {
            value = new CActorInfo_Opponent();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt32(msg, out value.userId)
                && Marshaler.ReadString(msg, out value.loginId)
                && Marshaler.ReadString(msg, out value.socialId)
                && Marshaler.ReadBool(msg, out value.isSocialLinked)
                && Marshaler.ReadString(msg, out value.nameText)
                && Marshaler.ReadInt32(msg, out value.playerValue1)
                && Marshaler.ReadString(msg, out value.profileText)
                && Marshaler.ReadInt32(msg, out value.winCount)
                && Marshaler.ReadInt32(msg, out value.gameCount)
                && Marshaler.ReadInt32(msg, out value.unread10)
                && Marshaler.ReadInt32(msg, out value.recordValue1)
                && Marshaler.ReadInt32(msg, out value.recordValue2)
                && Marshaler.ReadInt64(msg, out value.recordTotal)
                && Marshaler.ReadInt32(msg, out value.playerValue2)
                && Marshaler.ReadInt64(msg, out value.experience)
                && Marshaler.ReadByte(msg, out value.rank)
                && Marshaler.ReadInt32(msg, out value.rankingPosition)
                && Marshaler.ReadInt64(msg, out value.rankingScore)
                && Marshaler.ReadByte(msg, out value.opponentFlag)
                && Marshaler.ReadInt32(msg, out value.pinSetId);
        }

        public static void Write(Message msg, CActorInfo_Opponent value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CActorInfo_Opponent argument must be present");
            Marshaler.WriteInt32(msg, value.userId);
            Marshaler.WriteString(msg, value.loginId);
            Marshaler.WriteString(msg, value.socialId);
            Marshaler.WriteBool(msg, value.isSocialLinked);
            Marshaler.WriteString(msg, value.nameText);
            Marshaler.WriteInt32(msg, value.playerValue1);
            Marshaler.WriteString(msg, value.profileText);
            Marshaler.WriteInt32(msg, value.winCount);
            Marshaler.WriteInt32(msg, value.gameCount);
            Marshaler.WriteInt32(msg, value.unread10);
            Marshaler.WriteInt32(msg, value.recordValue1);
            Marshaler.WriteInt32(msg, value.recordValue2);
            Marshaler.WriteInt64(msg, value.recordTotal);
            Marshaler.WriteInt32(msg, value.playerValue2);
            Marshaler.WriteInt64(msg, value.experience);
            Marshaler.WriteByte(msg, value.rank);
            Marshaler.WriteInt32(msg, value.rankingPosition);
            Marshaler.WriteInt64(msg, value.rankingScore);
            Marshaler.WriteByte(msg, value.opponentFlag);
            Marshaler.WriteInt32(msg, value.pinSetId);
        }

        public static bool Read(Message msg, out List<CActorInfo_Opponent> list) { return ReadList(msg, out list, new ItemReader<CActorInfo_Opponent>(Read)); }
        public static void Write(Message msg, List<CActorInfo_Opponent> list) { WriteList(msg, list, new ItemWriter<CActorInfo_Opponent>(Write)); }

        public static bool Read(Message msg, out CAchievementInProgress value)
        {
            value = new CAchievementInProgress();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt32(msg, out value.id)
                && Marshaler.ReadInt32(msg, out value.amount);
        }

        public static void Write(Message msg, CAchievementInProgress value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CAchievementInProgress argument must be present");
            Marshaler.WriteInt32(msg, value.id);
            Marshaler.WriteInt32(msg, value.amount);
        }

        public static bool Read(Message msg, out List<CAchievementInProgress> list) { return ReadList(msg, out list, new ItemReader<CAchievementInProgress>(Read)); }
        public static void Write(Message msg, List<CAchievementInProgress> list) { WriteList(msg, list, new ItemWriter<CAchievementInProgress>(Write)); }

        public static bool Read(Message msg, out CBowlingVector value)
        {
            value = new CBowlingVector();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt16(msg, out value.posX)
                && Marshaler.ReadInt16(msg, out value.posY)
                && Marshaler.ReadInt16(msg, out value.posZ)
                && Marshaler.ReadInt16(msg, out value.rotX)
                && Marshaler.ReadInt16(msg, out value.rotY)
                && Marshaler.ReadInt16(msg, out value.rotZ);
        }

        public static void Write(Message msg, CBowlingVector value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CBowlingVector argument must be present");
            Marshaler.WriteInt16(msg, value.posX);
            Marshaler.WriteInt16(msg, value.posY);
            Marshaler.WriteInt16(msg, value.posZ);
            Marshaler.WriteInt16(msg, value.rotX);
            Marshaler.WriteInt16(msg, value.rotY);
            Marshaler.WriteInt16(msg, value.rotZ);
        }

        public static bool Read(Message msg, out List<CBowlingVector> list) { return ReadList(msg, out list, new ItemReader<CBowlingVector>(Read)); }
        public static void Write(Message msg, List<CBowlingVector> list) { WriteList(msg, list, new ItemWriter<CBowlingVector>(Write)); }

        public static bool Read(Message msg, out CNewBowlingVector value)
        {
            value = new CNewBowlingVector();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt16(msg, out value.posX)
                && Marshaler.ReadInt16(msg, out value.posY)
                && Marshaler.ReadInt16(msg, out value.posZ);
        }

        public static void Write(Message msg, CNewBowlingVector value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CNewBowlingVector argument must be present");
            Marshaler.WriteInt16(msg, value.posX);
            Marshaler.WriteInt16(msg, value.posY);
            Marshaler.WriteInt16(msg, value.posZ);
        }

        public static bool Read(Message msg, out List<CNewBowlingVector> list) { return ReadList(msg, out list, new ItemReader<CNewBowlingVector>(Read)); }
        public static void Write(Message msg, List<CNewBowlingVector> list) { WriteList(msg, list, new ItemWriter<CNewBowlingVector>(Write)); }

        public static bool Read(Message msg, out CFriendInfo value)
        {
            value = new CFriendInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadString(msg, out value.friendKey)
                && Marshaler.ReadInt32(msg, out value.friendNumber)
                && Read(msg, out value.friendType)
                && Marshaler.ReadString(msg, out value.friendText1)
                && Marshaler.ReadString(msg, out value.friendText2)
                && Marshaler.ReadByte(msg, out value.friendFlag1)
                && Marshaler.ReadByte(msg, out value.friendFlag2)
                && Read(msg, out value.friendTime);
        }

        public static void Write(Message msg, CFriendInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CFriendInfo argument must be present");
            Marshaler.WriteString(msg, value.friendKey);
            Marshaler.WriteInt32(msg, value.friendNumber);
            Write(msg, value.friendType);
            Marshaler.WriteString(msg, value.friendText1);
            Marshaler.WriteString(msg, value.friendText2);
            Marshaler.WriteByte(msg, value.friendFlag1);
            Marshaler.WriteByte(msg, value.friendFlag2);
            Write(msg, value.friendTime);
        }

        public static bool Read(Message msg, out List<CFriendInfo> list) { return ReadList(msg, out list, new ItemReader<CFriendInfo>(Read)); }
        public static void Write(Message msg, List<CFriendInfo> list) { WriteList(msg, list, new ItemWriter<CFriendInfo>(Write)); }

        public static bool Read(Message msg, out CEquipBallInfo value)
        {
            value = new CEquipBallInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt32(msg, out value.ballId)
                && Marshaler.ReadByte(msg, out value.unread2)
                && Marshaler.ReadByte(msg, out value.unread3)
                && Marshaler.ReadByte(msg, out value.unread4);
        }

        public static void Write(Message msg, CEquipBallInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CEquipBallInfo argument must be present");
            Marshaler.WriteInt32(msg, value.ballId);
            Marshaler.WriteByte(msg, value.unread2);
            Marshaler.WriteByte(msg, value.unread3);
            Marshaler.WriteByte(msg, value.unread4);
        }

        public static bool Read(Message msg, out List<CEquipBallInfo> list) { return ReadList(msg, out list, new ItemReader<CEquipBallInfo>(Read)); }
        public static void Write(Message msg, List<CEquipBallInfo> list) { WriteList(msg, list, new ItemWriter<CEquipBallInfo>(Write)); }

        public static bool Read(Message msg, out CReward value)
        {
            value = new CReward();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Read(msg, out value.rewardType)
                && Marshaler.ReadInt32(msg, out value.itemId)
                && Marshaler.ReadInt32(msg, out value.amount);
        }

        public static void Write(Message msg, CReward value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CReward argument must be present");
            Write(msg, value.rewardType);
            Marshaler.WriteInt32(msg, value.itemId);
            Marshaler.WriteInt32(msg, value.amount);
        }

        public static bool Read(Message msg, out List<CReward> list) { return ReadList(msg, out list, new ItemReader<CReward>(Read)); }
        public static void Write(Message msg, List<CReward> list) { WriteList(msg, list, new ItemWriter<CReward>(Write)); }

        public static bool Read(Message msg, out CRankingInfo value)
        {
            value = new CRankingInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Read(msg, out value.rankingType)
                && Read(msg, out value.state)
                && Marshaler.ReadByte(msg, out value.rank)
                && Marshaler.ReadInt64(msg, out value.score)
                && Marshaler.ReadInt64(msg, out value.score2)
                && Marshaler.ReadInt64(msg, out value.unread6)
                && Marshaler.ReadInt32(msg, out value.position)
                && Read(msg, out value.reward1)
                && Read(msg, out value.reward2);
        }

        public static void Write(Message msg, CRankingInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CRankingInfo argument must be present");
            Write(msg, value.rankingType);
            Write(msg, value.state);
            Marshaler.WriteByte(msg, value.rank);
            Marshaler.WriteInt64(msg, value.score);
            Marshaler.WriteInt64(msg, value.score2);
            Marshaler.WriteInt64(msg, value.unread6);
            Marshaler.WriteInt32(msg, value.position);
            Write(msg, value.reward1);
            Write(msg, value.reward2);
        }

        public static bool Read(Message msg, out List<CRankingInfo> list) { return ReadList(msg, out list, new ItemReader<CRankingInfo>(Read)); }
        public static void Write(Message msg, List<CRankingInfo> list) { WriteList(msg, list, new ItemWriter<CRankingInfo>(Write)); }

        public static bool Read(Message msg, out CRankingUserData value)
        {
            value = new CRankingUserData();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt32(msg, out value.userId)
                && Marshaler.ReadString(msg, out value.fallbackName)
                && Marshaler.ReadString(msg, out value.gradeName)
                && Marshaler.ReadString(msg, out value.displayName)
                && Marshaler.ReadByte(msg, out value.rank)
                && Marshaler.ReadInt32(msg, out value.position)
                && Marshaler.ReadInt64(msg, out value.score)
                && Marshaler.ReadInt64(msg, out value.unread8)
                && Marshaler.ReadInt64(msg, out value.unread9)
                && Marshaler.ReadString(msg, out value.pictureId)
                && Marshaler.ReadInt32(msg, out value.unread11)
                && Marshaler.ReadInt32(msg, out value.unread12)
                && Marshaler.ReadInt32(msg, out value.unread13)
                && Marshaler.ReadInt16(msg, out value.unread14)
                && Marshaler.ReadInt32(msg, out value.unread15);
        }

        public static void Write(Message msg, CRankingUserData value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CRankingUserData argument must be present");
            Marshaler.WriteInt32(msg, value.userId);
            Marshaler.WriteString(msg, value.fallbackName);
            Marshaler.WriteString(msg, value.gradeName);
            Marshaler.WriteString(msg, value.displayName);
            Marshaler.WriteByte(msg, value.rank);
            Marshaler.WriteInt32(msg, value.position);
            Marshaler.WriteInt64(msg, value.score);
            Marshaler.WriteInt64(msg, value.unread8);
            Marshaler.WriteInt64(msg, value.unread9);
            Marshaler.WriteString(msg, value.pictureId);
            Marshaler.WriteInt32(msg, value.unread11);
            Marshaler.WriteInt32(msg, value.unread12);
            Marshaler.WriteInt32(msg, value.unread13);
            Marshaler.WriteInt16(msg, value.unread14);
            Marshaler.WriteInt32(msg, value.unread15);
        }

        public static bool Read(Message msg, out List<CRankingUserData> list) { return ReadList(msg, out list, new ItemReader<CRankingUserData>(Read)); }
        public static void Write(Message msg, List<CRankingUserData> list) { WriteList(msg, list, new ItemWriter<CRankingUserData>(Write)); }

        public static bool Read(Message msg, out CRankingUserHistory value)
        {
            value = new CRankingUserHistory();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Read(msg, out value.rankingType)
                && Marshaler.ReadInt32(msg, out value.unread2)
                && Marshaler.ReadInt32(msg, out value.unread3)
                && Marshaler.ReadString(msg, out value.unread4)
                && Marshaler.ReadInt16(msg, out value.unread5)
                && Marshaler.ReadInt32(msg, out value.unread6)
                && Marshaler.ReadInt64(msg, out value.unread7)
                && Read(msg, out value.reward1)
                && Read(msg, out value.reward2)
                && Marshaler.ReadByte(msg, out value.unread10);
        }

        public static void Write(Message msg, CRankingUserHistory value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CRankingUserHistory argument must be present");
            Write(msg, value.rankingType);
            Marshaler.WriteInt32(msg, value.unread2);
            Marshaler.WriteInt32(msg, value.unread3);
            Marshaler.WriteString(msg, value.unread4);
            Marshaler.WriteInt16(msg, value.unread5);
            Marshaler.WriteInt32(msg, value.unread6);
            Marshaler.WriteInt64(msg, value.unread7);
            Write(msg, value.reward1);
            Write(msg, value.reward2);
            Marshaler.WriteByte(msg, value.unread10);
        }

        public static bool Read(Message msg, out List<CRankingUserHistory> list) { return ReadList(msg, out list, new ItemReader<CRankingUserHistory>(Read)); }
        public static void Write(Message msg, List<CRankingUserHistory> list) { WriteList(msg, list, new ItemWriter<CRankingUserHistory>(Write)); }

        public static bool Read(Message msg, out RankingSeasonInfo value)
        {
            value = new RankingSeasonInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Read(msg, out value.rankingType)
                && Marshaler.ReadInt32(msg, out value.seasonNumber)
                && Read(msg, out value.unread3)
                && Read(msg, out value.unread4)
                && Read(msg, out value.remaining)
                && Marshaler.ReadInt16(msg, out value.grade);
        }

        public static void Write(Message msg, RankingSeasonInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a RankingSeasonInfo argument must be present");
            Write(msg, value.rankingType);
            Marshaler.WriteInt32(msg, value.seasonNumber);
            Write(msg, value.unread3);
            Write(msg, value.unread4);
            Write(msg, value.remaining);
            Marshaler.WriteInt16(msg, value.grade);
        }

        public static bool Read(Message msg, out List<RankingSeasonInfo> list) { return ReadList(msg, out list, new ItemReader<RankingSeasonInfo>(Read)); }
        public static void Write(Message msg, List<RankingSeasonInfo> list) { WriteList(msg, list, new ItemWriter<RankingSeasonInfo>(Write)); }

        public static bool Read(Message msg, out CSearchPlayerInfo value)
        {
            value = new CSearchPlayerInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadString(msg, out value.userKey)
                && Marshaler.ReadInt32(msg, out value.userId)
                && Marshaler.ReadString(msg, out value.displayName)
                && Marshaler.ReadString(msg, out value.socialId)
                && Marshaler.ReadString(msg, out value.gradeName);
        }

        public static void Write(Message msg, CSearchPlayerInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CSearchPlayerInfo argument must be present");
            Marshaler.WriteString(msg, value.userKey);
            Marshaler.WriteInt32(msg, value.userId);
            Marshaler.WriteString(msg, value.displayName);
            Marshaler.WriteString(msg, value.socialId);
            Marshaler.WriteString(msg, value.gradeName);
        }

        public static bool Read(Message msg, out List<CSearchPlayerInfo> list) { return ReadList(msg, out list, new ItemReader<CSearchPlayerInfo>(Read)); }
        public static void Write(Message msg, List<CSearchPlayerInfo> list) { WriteList(msg, list, new ItemWriter<CSearchPlayerInfo>(Write)); }

        public static bool Read(Message msg, out CUserMatchingInfo value)
        {
            value = new CUserMatchingInfo();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadString(msg, out value.userKey)
                && Marshaler.ReadInt32(msg, out value.userId)
                && Marshaler.ReadString(msg, out value.displayName)
                && Marshaler.ReadString(msg, out value.socialId)
                && Marshaler.ReadString(msg, out value.gradeName)
                && Marshaler.ReadInt32(msg, out value.stageId)
                && Marshaler.ReadInt32(msg, out value.validSeconds)
                && Marshaler.ReadBool(msg, out value.moveServer)
                && Marshaler.ReadInt32(msg, out value.challengeNumber)
                && Marshaler.ReadString(msg, out value.hostAddress)
                && Marshaler.ReadInt32(msg, out value.hostPort);
        }

        public static void Write(Message msg, CUserMatchingInfo value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CUserMatchingInfo argument must be present");
            Marshaler.WriteString(msg, value.userKey);
            Marshaler.WriteInt32(msg, value.userId);
            Marshaler.WriteString(msg, value.displayName);
            Marshaler.WriteString(msg, value.socialId);
            Marshaler.WriteString(msg, value.gradeName);
            Marshaler.WriteInt32(msg, value.stageId);
            Marshaler.WriteInt32(msg, value.validSeconds);
            Marshaler.WriteBool(msg, value.moveServer);
            Marshaler.WriteInt32(msg, value.challengeNumber);
            Marshaler.WriteString(msg, value.hostAddress);
            Marshaler.WriteInt32(msg, value.hostPort);
        }

        public static bool Read(Message msg, out List<CUserMatchingInfo> list) { return ReadList(msg, out list, new ItemReader<CUserMatchingInfo>(Read)); }
        public static void Write(Message msg, List<CUserMatchingInfo> list) { WriteList(msg, list, new ItemWriter<CUserMatchingInfo>(Write)); }

        public static bool Read(Message msg, out CExtraInfoA value)
        {
            value = new CExtraInfoA();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadByte(msg, out value.value1);
        }

        public static void Write(Message msg, CExtraInfoA value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CExtraInfoA argument must be present");
            Marshaler.WriteByte(msg, value.value1);
        }

        public static bool Read(Message msg, out List<CExtraInfoA> list) { return ReadList(msg, out list, new ItemReader<CExtraInfoA>(Read)); }
        public static void Write(Message msg, List<CExtraInfoA> list) { WriteList(msg, list, new ItemWriter<CExtraInfoA>(Write)); }

        public static bool Read(Message msg, out CExtraInfoB value)
        {
            value = new CExtraInfoB();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadInt32(msg, out value.value1)
                && Marshaler.ReadByte(msg, out value.value2)
                && Marshaler.ReadInt64(msg, out value.value3)
                && Marshaler.ReadInt32(msg, out value.value4);
        }

        public static void Write(Message msg, CExtraInfoB value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CExtraInfoB argument must be present");
            Marshaler.WriteInt32(msg, value.value1);
            Marshaler.WriteByte(msg, value.value2);
            Marshaler.WriteInt64(msg, value.value3);
            Marshaler.WriteInt32(msg, value.value4);
        }

        public static bool Read(Message msg, out List<CExtraInfoB> list) { return ReadList(msg, out list, new ItemReader<CExtraInfoB>(Read)); }
        public static void Write(Message msg, List<CExtraInfoB> list) { WriteList(msg, list, new ItemWriter<CExtraInfoB>(Write)); }

        public static bool Read(Message msg, out CExtraInfoC value)
        {
            value = new CExtraInfoC();
            // The first field the message cannot supply ends the reading; the rest keep their defaults.
            return Marshaler.ReadByte(msg, out value.value1)
                && Marshaler.ReadByte(msg, out value.value2)
                && Marshaler.ReadString(msg, out value.value3)
                && Marshaler.ReadString(msg, out value.value4)
                && Read(msg, out value.value5);
        }

        public static void Write(Message msg, CExtraInfoC value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "a CExtraInfoC argument must be present");
            Marshaler.WriteByte(msg, value.value1);
            Marshaler.WriteByte(msg, value.value2);
            Marshaler.WriteString(msg, value.value3);
            Marshaler.WriteString(msg, value.value4);
            WriteList(msg, value.value5, new ItemWriter<bool>(Marshaler.WriteBool));
        }

        public static bool Read(Message msg, out List<CExtraInfoC> list) { return ReadList(msg, out list, new ItemReader<CExtraInfoC>(Read)); }
        public static void Write(Message msg, List<CExtraInfoC> list) { WriteList(msg, list, new ItemWriter<CExtraInfoC>(Write)); }

        public static bool Read(Message msg, out RankingType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RankingType)raw; return ok; }
        public static void Write(Message msg, RankingType value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out RankingStageType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RankingStageType)raw; return ok; }
        public static void Write(Message msg, RankingStageType value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out RankingListType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RankingListType)raw; return ok; }
        public static void Write(Message msg, RankingListType value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out RankingListResultType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RankingListResultType)raw; return ok; }
        public static void Write(Message msg, RankingListResultType value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out RouletteResultType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RouletteResultType)raw; return ok; }
        public static void Write(Message msg, RouletteResultType value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out RewardType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RewardType)raw; return ok; }
        public static void Write(Message msg, RewardType value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out RankingState value) { int raw; bool ok = msg.ReadInt32(out raw); value = (RankingState)raw; return ok; }
        public static void Write(Message msg, RankingState value) { msg.WriteInt32((int)value); }
        public static bool Read(Message msg, out List<RankingType> list) { return ReadList(msg, out list, new ItemReader<RankingType>(Read)); }
        public static void Write(Message msg, List<RankingType> list) { WriteList(msg, list, new ItemWriter<RankingType>(Write)); }
        public static bool Read(Message msg, out List<RankingStageType> list) { return ReadList(msg, out list, new ItemReader<RankingStageType>(Read)); }
        public static void Write(Message msg, List<RankingStageType> list) { WriteList(msg, list, new ItemWriter<RankingStageType>(Write)); }
        public static bool Read(Message msg, out List<RankingListType> list) { return ReadList(msg, out list, new ItemReader<RankingListType>(Read)); }
        public static void Write(Message msg, List<RankingListType> list) { WriteList(msg, list, new ItemWriter<RankingListType>(Write)); }
        public static bool Read(Message msg, out List<RankingListResultType> list) { return ReadList(msg, out list, new ItemReader<RankingListResultType>(Read)); }
        public static void Write(Message msg, List<RankingListResultType> list) { WriteList(msg, list, new ItemWriter<RankingListResultType>(Write)); }
        public static bool Read(Message msg, out List<RouletteResultType> list) { return ReadList(msg, out list, new ItemReader<RouletteResultType>(Read)); }
        public static void Write(Message msg, List<RouletteResultType> list) { WriteList(msg, list, new ItemWriter<RouletteResultType>(Write)); }
        public static bool Read(Message msg, out eFriendType value) { int raw; bool ok = msg.ReadInt32(out raw); value = (eFriendType)raw; return ok; }
        public static void Write(Message msg, eFriendType value) { msg.WriteInt32((int)value); }
    }
}
